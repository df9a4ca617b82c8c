#include "modules/retail/sale/till_files.h"

#include "modules/retail/sale/pending_sales.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill_number.h"
#include "shell/bill/waiting_folder.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>
#include <future>

namespace pellora::retail {
namespace {

Q_LOGGING_CATEGORY(lcTillFiles, "pellora.retail.files")

/// The sales' table, its number field and the code that their numbers begin with.
constexpr const char* kSaleTable = "TrtSale";
constexpr const char* kNumberField = "slNo";
constexpr const char* kSaleCode = "RS";

} // namespace

QString NextSaleNumber(TfrmCache& cache, QDate day)
{
    // Recorded as soon as it is given: a sale held, cancelled or still in a file keeps its number, and a day's file
    // that has gone to the server leaves no gap in the installation's memory for a later offline sale to fall into.
    QString number = NextBillNumber(cache, kSaleTable, kNumberField, kSaleCode, day);
    BillNumberSaved(cache, kSaleCode, number);
    return number;
}

UploadSummary SaveSale(TfrmCache& cache, const RetailSale& sale, QDate day, QWidget* owner)
{
    RetailSale kept = sale;
    if (kept.slID.isEmpty())
        kept.slID = NewGuid();
    else if (QUuid::fromString(kept.slID).isNull())
        throw Error(QString("销售单的关键字“%1”无效，不能保存").arg(kept.slID));

    const QString folder = WaitingFolder(cache).Path();
    // What earlier uploads retired goes while this sale is written and travels.
    const std::future<void> clearing = std::async(std::launch::async, [folder] { RemoveRetiredFiles(folder); });
    const QString path = FindFile(folder, PendingSalesFileName(day));
    const QString fileName = QFileInfo(path).fileName();
    qCDebug(lcTillFiles).noquote() << QString("正在把销售单 %1（%2）写入 %3").arg(kept.slNo, kept.slID, fileName);
    // The day's first sale, or the first since its file went to the server, makes the file, which is put on disk
    // while the sale travels: once the server holds the sale it is safe there, and until then the till waits for the
    // file. A file that holds sales already is replaced whole, and is on disk before the sale goes.
    std::optional<std::future<void>> flushing;
    bool added = true;
    if (!QFileInfo::exists(path))
        flushing = WriteNewFileFlushingAside(path, JoinFileLines(SaleBlock(kept, NextOrdinal({}))));
    if (!flushing) {
        // The sales already in the file stay byte for byte as they are; the new one goes after them.
        QByteArray bytes = ReadFile(path);
        // A sale checked out again after its save was reported failed may be in the file already: it is kept once,
        // and the file is written all the same, so that what it holds surely reaches the disk.
        const std::vector<PendingBlock> blocks = ReadPendingSales(bytes);
        added = std::ranges::none_of(blocks, [&](const PendingBlock& block) {
            return block.sale && block.sale->slID.compare(kept.slID, Qt::CaseInsensitive) == 0;
        });
        if (added) {
            if (!bytes.isEmpty() && !bytes.endsWith('\n'))
                bytes += "\r\n";
            bytes += JoinFileLines(SaleBlock(kept, NextOrdinal(SplitFileLines(bytes))));
        }
        WriteFileDurably(path, bytes);
    }
    qCDebug(lcTillFiles).noquote() << QString("销售单 %1 已保存在 %2").arg(kept.slNo, fileName);

    // The sale is kept: whatever befalls its upload, the caller must not save it again.
    UploadSummary summary;
    try {
        // A sale that was in the file already may have been sent by an upload in between.
        summary = SendWaitingSales(cache, owner, added ? kept.slID : QString());
    } catch (const std::exception& error) {
        qCWarning(lcTillFiles).noquote() << "上传销售单时出错：" << error.what();
        summary = UploadSummary{.waiting = 1};
    }
    if (flushing) {
        try {
            flushing->get();
        } catch (const Error&) {
            // A file that the upload has taken away went with a sale that the server holds, or that was set aside
            // on disk; one that stays must be there after a crash.
            if (QFileInfo::exists(path))
                throw;
        }
    }
    return summary;
}

} // namespace pellora::retail
