// Which lines of a bill are rounded together as one row of the screen and of paper.

#include "server/books/bill.h"

#include <gtest/gtest.h>

namespace pellora::server::books {
namespace {

TEST(BillRows, SizesOfAStyleAndColourShareARowWhereALineByLineBillHasOneForEachLine)
{
    const BillLine first{.key = "{L1}", .product = "{P1}", .price = Money(10), .style = "{ST}", .colour = "{RED}"};
    BillLine otherSize = first;
    otherSize.key = "{L2}";
    otherSize.product = "{P2}";
    BillLine sameProduct = first;
    sameProduct.key = "{L3}";
    BillLine otherPrice = otherSize;
    otherPrice.price = Money(11);

    const BillKind& delivery = *KindOfHeader(u"TslDelivery");
    EXPECT_EQ(RowOf(delivery, first), RowOf(delivery, otherSize));
    EXPECT_EQ(RowOf(delivery, first), RowOf(delivery, sameProduct));
    EXPECT_NE(RowOf(delivery, first), RowOf(delivery, otherPrice));

    const BillKind& costAdjustment = *KindOfHeader(u"TstCostAdjust");
    EXPECT_NE(RowOf(costAdjustment, first), RowOf(costAdjustment, sameProduct));
}

} // namespace
} // namespace pellora::server::books
