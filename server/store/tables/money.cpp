#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

// The kinds of receipt and payment. The bills test the kinds numbered 0001 to 0004 by their numbers; a kind that a
// tenant adds works like 0001.
std::vector<TableSpec> MoneyTables()
{
    return {
        CodeTable("TacGatheringKinds", "gatheringKindID", "gatheringKindNo", "gatheringKindName",
                  {Whole("orderBy"), Text("remark")}),
        CodeTable("TacPayingKinds", "payingKindID", "payingKindNo", "payingKindName",
                  {Whole("orderBy"), Text("remark")}),
    };
}

} // namespace pellora::server::tables
