// A saved plan of sale targets in the waiting folder, as it is sent to the server: read, then each target made into
// its statement. It is refused with Error or gives statements of the client's dialect.

#include "fuzz/dialect.h"
#include "modules/sale/sale_target_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    SaleTargetFile file;
    try {
        file = ReadSaleTargetFile(Bytes(data, size), "OT2405{0A000000-0000-0000-0000-000000000001}.txt");
    } catch (const Error&) {
        return 0;
    }
    Require(file.month.isValid() && !file.orgID.isEmpty(), "a plan names its month and owner");
    for (const SaleTargetFile::Target& target : file.targets) {
        Require(target.day.year() == file.month.year() && target.day.month() == file.month.month(),
                "a target is of the plan's month");
        QString statement;
        try {
            statement = SaleTargetInsert(file, target, "Zero", "管理员", QDate(2024, 5, 8));
        } catch (const Error&) {
            // An amount that is no number: the file is not sent.
            continue;
        }
        RequireDialect(statement, "a target's statement is of the client's dialect");
    }
    return 0;
}
