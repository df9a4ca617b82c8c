#pragma once

// The quantities that bills carry to the lines of the bills they draw on, and the statuses that follow from them.

#include "server/books/bill.h"

namespace pellora::server::books {

/// A line of a source bill, as the lines that draw on it find it.
struct SourceLine {
    Value key;
    QString itemNo;
    Value product;
    qint64 quantity = 0;
    qint64 carried = 0;
    Money cost;
};

/// The source line that a line belongs to: the one with its item number and product, or else the first with its
/// product alone, since a source that was saved again is renumbered. None when the source lacks the product.
const SourceLine* MatchSource(const std::vector<SourceLine>& source, const QString& itemNo, const Value& product);

/// The lines of a source bill, in the order of their numbers.
std::vector<SourceLine> ReadSourceLines(Database& database, const BillKind& source, const QString& carried,
                                        const Value& billKey);

/// The lines' column of a kind whose goods are under way that counts what the bills drawing on it brought in; empty
/// for any other kind.
QString ArrivedColumn(const BillKind& kind);

/// The carried quantities of one bill's audit or undo, and the statuses of its source bills.
class Carrier {
public:
    /// `sign` is +1 for an audit, which takes from the sources, and -1 for an undo, which gives back.
    Carrier(Writer& server, const BillHeader& bill, int sign);

    /// The source line that the line draws on, after checking that the line may draw on that bill; null when it has
    /// no source.
    const SourceLine* SourceOf(const BillLine& line);
    /// Adds the line's quantity to its source line, and refuses to take more than is left. Where the kind's lines
    /// spread, what the source line lacks is taken from the other lines of its product, in their order, and an undo
    /// gives back from those in the reverse order first. Returns what the goods cost as the source lines took them
    /// out, where the kind brings goods in at that cost: what is left of the source line's cost after the audited
    /// lines that drew on it before, by the quantity left on it. None on an undo, without a source, for a kind that
    /// costs its goods otherwise, or when the source line has no quantity to cost them by.
    std::optional<Money> Carry(const BillLine& line);
    /// Writes the carried quantities, and steps each source bill's status to where they leave it.
    void Save();

private:
    struct Source {
        BillHeader header;
        std::vector<SourceLine> lines;
        std::vector<qint64> taken;
        /// What the audited lines drawing on each line took of its cost, this bill's own lines so far among them.
        std::vector<Money> drawn;
    };
    Source& Load(const Value& billKey);
    /// Whether the bill's goods come in at what they cost as the source lines took them out.
    bool CostsBySource() const;
    /// What the audited lines of other bills took of the cost of each of the source's lines.
    void ReadDrawnCosts(Source& source, const Value& billKey);

    Writer& m_server;
    const BillHeader& m_bill;
    const BillKind& m_source;
    int m_sign;
    QHash<QString, Source> m_sources;
    QStringList m_order;
};

/// The status that a bill's carried quantities and outstanding money give it: "A" when every line is taken whole
/// and nothing is outstanding, "R" when a later bill took quantity or money from it, else "C". A closed bill stays
/// "M", and one that arrived booked, a till sale, "C".
void RestoreStatus(Writer& server, const BillHeader& bill);

} // namespace pellora::server::books
