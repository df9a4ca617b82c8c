// A saved bill's file in the waiting folder, as it is sent to the server: decoded, then made into the statements that
// store the bill. It is refused with Error or gives statements of the client's dialect, one for each line and two for
// the header, whatever its values hold, and it encodes back to a file that decodes to the same bill.

#include "shell/bill/bill_file.h"
#include "fuzz/dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    BillFile file;
    QStringList statements;
    try {
        file = DecodeBillFile(Bytes(data, size));
        statements = BillStatements(file);
    } catch (const Error&) {
        // Set aside, with the reason.
        return 0;
    }
    // The file is written one value a line, so a carriage return inside a decoded name becomes a blank; from then on
    // it encodes back to itself.
    const QByteArray once = EncodeBillFile(file);
    Require(EncodeBillFile(DecodeBillFile(once)) == once, "a bill file encodes back to itself");
    Require(statements.size() == 2 + (file.lines.isEmpty() ? 0 : file.lines.size()),
            "a bill is its header's two statements and one for each line");
    // The names are checked as names, and a name that the server does not know, or reads as a keyword, is its refusal
    // to give. The values are what a file could turn into more than values: with plain names, every statement parses.
    BillFile plain = file;
    plain.masterTable = "TslOrders";
    plain.keyField = "slOrderID";
    plain.detailTable = "TslOrderDetails";
    for (qsizetype i = 0; i < plain.masterFields.size(); ++i)
        plain.masterFields[i] = QString("field%1").arg(i);
    for (qsizetype i = 0; i < plain.detailFields.size(); ++i)
        plain.detailFields[i] = QString("line%1").arg(i);
    for (const QString& statement : BillStatements(plain))
        RequireDialect(statement, "a bill's statements are of the client's dialect");
    return 0;
}
