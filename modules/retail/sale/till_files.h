#pragma once

// The till's way to the server: every sale is first kept in the day's file of pending sales in "Cache\Update\",
// and only then sent, one sale one batch, so that a sale is never lost and never stored twice.

#include "modules/retail/sale/sale_record.h"

#include <QDate>
#include <QString>

class QWidget;

namespace pellora {
class TfrmCache;
}

namespace pellora::retail {

/// What became of the sales waiting in the files.
struct UploadSummary {
    /// Sent now, or found already on the server.
    int stored = 0;
    /// Still waiting for the server.
    int waiting = 0;
    /// Refused by the server, or unreadable in their file: set aside, and reported through the cache's notifier.
    int setAside = 0;
};

/// The number of the next sale of the installation on the day: "RS-" + client number + "-" + the day + "-" + a
/// serial of at least four digits. The installation never gives a number twice: the serial comes after every number
/// that it gave before, those of sales held, cancelled or still waiting in a file among them, and after the largest
/// that the server holds for the prefix when it answers. The number is recorded as given before it is returned; throws
/// Error when the installation cannot record it.
QString NextSaleNumber(TfrmCache& cache, QDate day = QDate::currentDate());

/// Keeps the sale in the file of the day, then, when online, sends every waiting file. A file that holds sales
/// already is replaced whole and on disk before the sale goes; a new one is put on disk while the sale travels, and is
/// there before this returns unless the server holds the sale by then. A sale without a key is given a new one; one
/// whose key the file holds already, saved again after a save that was reported failed, is not added twice. Throws
/// Error when the sale's key is no key, or when the file cannot be written or put on disk and the server does not hold
/// the sale: then the caller must leave it on screen. Once the sale is on disk or on the server this never throws,
/// whatever becomes of the upload.
UploadSummary SaveSale(TfrmCache& cache, const RetailSale& sale, QDate day = QDate::currentDate(),
                       QWidget* owner = nullptr);

/// Sends the sales of every waiting file ("RS*.txt", older days first), one batch a sale, skipping those that the
/// server already holds. A file goes once none of its sales waits. Offline nothing is sent. With an owner, the splash
/// window tells how far a large file has come.
///
/// `neverSent` names a sale that has only now been added to its file, so that no upload can have sent it before: the
/// server is not asked whether it holds that one. Should it hold it all the same, it refuses the copy, and the refusal
/// is told from others by asking then.
UploadSummary SendWaitingSales(TfrmCache& cache, QWidget* owner = nullptr, const QString& neverSent = {});

/// Removes the files that uploads have retired from the folder. A file whose sales are all on the server is retired
/// by a rename to a hidden name of its own, which costs the disk little, where removing it would cost the checkout
/// more than any other step of the till's; SaveSale() has them removed while its sale travels.
void RemoveRetiredFiles(const QString& folder);

} // namespace pellora::retail
