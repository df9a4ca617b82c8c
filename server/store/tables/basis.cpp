#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

std::vector<TableSpec> BasisTables()
{
    return {
        CodeTable("TbsOrganizationTypes", "orgTypeID", "orgTypeNo", "orgTypeName", {Text("remark")}),
        // A tree: the top organisation has no parent.
        MasterData("TbsOrganizations",
                   {Key("orgID"), Code("orgNo"), Name("orgName", 100), Ref("parentOrgID").To("TbsOrganizations"),
                    Ref("orgTypeID"), Ref("warehouseID"), Flag("isIndependent"), Text("address", 200), Name("head"),
                    Phone("postcode"), Phone("tel"), Phone("fax"), Text("remark")},
                   Cached()),
        MasterData("TbsEmployees",
                   {Key("empID"), Code("empNo"), Name("empName"), Choice("sex"), Date("dob"), Choice("marriage"),
                    Text("cardID", 30), Ref("orgID"), Name("position"), Name("educationLevel"), Name("language"),
                    Date("dateJoined"), Date("dateQuit"), Phone("tel"), Text("address", 200), Name("hometown", 100),
                    Text("remark")},
                   Cached()),

        CodeTable("TbsVIPtypes", "vipTypeID", "vipTypeNo", "vipTypeName", {Discount("discount"), Text("remark")}),
        // What a customer has bought and the marks earned are the server's, from the till's sales; the till may
        // only redeem marks.
        MasterData("TbsVipCustomers",
                   {
                       Key("vipID"),
                       Code("vipNo"),
                       Name("name"),
                       Ref("vipTypeID"),
                       Ref("orgID"),
                       Choice("sex"),
                       Date("dob"),
                       Name("title", 20),
                       Text("age", 10),
                       Name("trade"),
                       Phone("postcode"),
                       Phone("mobile"),
                       Phone("tel"),
                       Text("address", 200),
                       Text("email", 100),
                       Name("telTime"),
                       Name("mobTime"),
                       Text("remark"),
                       Date("dateBegin"),
                       Date("dateEnd"),
                       Discount("discount"),
                       Amount("balance"),
                       Text("cardNo", 30),
                       Text("password").Password(),
                       Flag("isMarked"),
                       Flag("isNormal"),
                       Flag("isStored"),
                       Date("dateLastConsumed").Kept(),
                       Date("lastMark").Kept(),
                       Date("lastSubMark").Kept(),
                       Amount("lastConsumed").Kept(),
                       Amount("totalConsumed").Kept(),
                       Whole("totalMark").Kept(),
                       Whole("totalSubMark").Kept(),
                       Whole("actMark").Kept(),
                   },
                   {.cached = true, .clientWritable = {"lastSubMark", "totalSubMark", "actMark"}}),
        MasterData("TslVIPPresents",
                   {Key("presentID"), Ref("vipID"), Name("presentName", 100), Text("remark"), Date("presentDate")}),

        MasterData(
            "TbsBankAccounts",
            {Key("accountID"), Text("accountNo", 50), Amount("balance").Kept(), Name("bank", 100), Text("remark")},
            Cached()),
        MasterData("TbsPackages", {Key("packageID"), Code("packageNo"), Name("packageName"), Text("packageDsc")},
                   Cached()),

        CodeTable("TbsBrands", "brandID", "brandNo", "brandName", {Text("remark")}),
        CodeTable("TbsClasses", "classID", "classNo", "className", {Text("remark")}),
        CodeTable("TbsColors", "colorID", "colorNo", "colorName", {Text("remark")}),
        CodeTable("TbsHeelPieces", "heelID", "heelNo", "heelName", {Text("remark")}),
        CodeTable("TbsIngredients", "ingredientID", "ingredientNo", "ingredientName", {Text("remark")}),
        CodeTable("TbsRejectReasons", "RejectReasonID", "RejectReasonNo", "RejectReasonName", {Text("remark")}),
        CodeTable("TbsRejectTypes", "RejectTypeID", "RejectTypeNo", "RejectTypeName", {Text("remark")}),
        CodeTable("TbsSettleMethods", "methodID", "methodNo", "methodName", {Text("remark")}),
        CodeTable("TbsShoeTrees", "ShoeTreeID", "ShoeTreeNo", "ShoeTreeName", {Text("remark")}),
        // `orderBy` is the order of sizes everywhere, whatever a size group's own order.
        CodeTable("TbsSizes", "SizeID", "SizeNo", "SizeName", {Whole("orderBy")}),
        CodeTable("TbsUnits", "UnitID", "UnitNo", "UnitName", {Text("remark")}),
        CodeTable("TbsSeasons", "seasonID", "seasonNo", "seasonName", {Text("remark")}),

        MasterData("TbsGroups", {Key("groupID"), Code("groupNo"), Name("groupName"), Text("remark")}, Cached()),
        MasterData("TbsGroupSizes", {Key("groupSizeID"), Ref("groupID"), Ref("sizeID"), Whole("orderBy")},
                   {.cached = true, .master = "TbsGroups", .masterKey = "groupID"}),
        MasterData("TbsStyles",
                   {
                       Key("styleID"),
                       Code("styleNo"),
                       Name("styleName", 100),
                       Ref("groupID"),
                       Ref("classID"),
                       Ref("brandID"),
                       Ref("ingredientID"),
                       Ref("unitID"),
                       // The first part of the numbers of the style's products.
                       Text("year", 10),
                       // The key under which the style's picture is kept: the picture window stores and deletes it
                       // at will, so a style may name one that is not there.
                       Ref("pic"),
                       // 0 either, 1 men, 2 women.
                       Choice("gender").Default(0),
                       Ref("seasonID"),
                       Amount("costPrice"),
                       Amount("brandPrice"),
                       Amount("wholesalePrice"),
                       Amount("purchasePrice"),
                       Amount("retailPrice"),
                       Text("clothCode", 50),
                       Text("remark"),
                   },
                   Cached()),
        MasterData("TbsStyleColors", {Key("styleColorID"), Ref("styleID"), Ref("colorID")},
                   {.cached = true, .master = "TbsStyles", .masterKey = "styleID"}),
        // One style in one colour and one size: what stock, bills and the till count.
        MasterData("TbsProducts",
                   {Key("productID"), Text("productNo", 100), Name("productName", 200), Text("barcode", 100),
                    Ref("styleID"), Ref("colorID"), Ref("sizeID"), Ref("unitID"), Name("unitName", 20)},
                   Cached()),

        // The picture of any row, under that row's key.
        Tenant("TbsPictures", {Key("picID"), Text("remark"), DateCreated(), Status(), Bytes("pic")}),
    };
}

} // namespace pellora::server::tables
