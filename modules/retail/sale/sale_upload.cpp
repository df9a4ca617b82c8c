// The upload of the pending sales: each sale one batch, which the server stores whole or not at all. Before a file's
// sales are sent the server is asked which of them it holds already, since an answer lost on the way leaves a stored
// sale in its file; those are not sent again. A sale saved only now has never been sent, and is sent without asking:
// the server refuses a second copy of a sale by its key, and a refusal is always checked against what it holds. A sale
// that the server refuses, or a block that cannot be read, is set aside where the shop can find it, and the others go
// on. The file then keeps only what still waits, and goes once nothing does; a crash between any two of these steps
// leaves at worst a sale that the next upload finds stored. Each step is logged under "pellora.retail.upload", as the
// save's are under "pellora.retail.files", so that a shop's log tells where an upload stopped.

#include "modules/retail/sale/pending_sales.h"
#include "modules/retail/sale/till_files.h"

#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/login/splash.h"
#include "shell/bill/waiting_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace pellora::retail {
namespace {

Q_LOGGING_CATEGORY(lcSaleUpload, "pellora.retail.upload")

/// How many keys one question about stored sales names: well within what a statement may hold.
constexpr qsizetype kKeysPerQuestion = 500;

enum class BlockState { Stored, Waiting, SetAside };

/// A block under one ordinal for all: two copies of a block compare equal whatever their ordinals.
QByteArrayList Body(const PendingBlock& block)
{
    return Renumbered(block, 0);
}

/// What a retired file's hidden name ends in.
constexpr QLatin1StringView kRetiredSuffix(".sent");

/// Takes a file whose sales are all stored out of the waiting ones: see RemoveRetiredFiles().
bool Retire(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString retired = folder + "/." + QUuid::createUuid().toString(QUuid::Id128) + kRetiredSuffix;
    return QFile::rename(path, retired) || QFile::remove(path);
}

/// The waiting files of pending sales, older days first.
QStringList WaitingFiles(const QString& folder)
{
    std::vector<std::pair<QDate, QString>> found;
    const QDir directory(folder);
    for (const QString& name : directory.entryList(QDir::Files)) {
        if (const QDate day = PendingSalesDay(name); day.isValid())
            found.emplace_back(day, name);
    }
    std::ranges::sort(found);
    QStringList paths;
    for (const auto& [day, name] : found)
        paths << directory.filePath(name);
    return paths;
}

class SaleUploader {
public:
    SaleUploader(TfrmCache& cache, QWidget* owner, const QString& neverSent)
        : m_cache(cache), m_owner(owner), m_folder(cache), m_neverSent(QUuid::fromString(neverSent))
    {
    }

    UploadSummary SendAll()
    {
        UploadSummary summary;
        for (const QString& path : WaitingFiles(m_folder.Path())) {
            try {
                if (m_cache.IsOnline())
                    SendFile(path, summary);
                else
                    CountFile(path, summary);
            } catch (const Error& error) {
                // The disk, not the sales, is at fault: the file waits for the next attempt.
                m_cache.Notify(error.Message());
            }
        }
        return summary;
    }

private:
    /// Offline the sales of a file wait, and nothing is done to it.
    void CountFile(const QString& path, UploadSummary& summary)
    {
        summary.waiting += int(ReadPendingSales(ReadFile(path)).size());
    }

    void SendFile(const QString& path, UploadSummary& summary)
    {
        const WaitCursor wait;
        const QByteArray bytes = ReadFile(path);
        const std::vector<PendingBlock> blocks = ReadPendingSales(bytes);
        const qsizetype fileLines = SplitFileLines(bytes).size();
        const QString fileName = QFileInfo(path).fileName();

        std::vector<PendingBlock> sentBefore;
        for (const PendingBlock& block : blocks)
            if (!block.sale || m_neverSent.isNull() || QUuid::fromString(block.sale->slID) != m_neverSent)
                sentBefore.push_back(block);
        std::optional<QSet<QUuid>> held = QSet<QUuid>();
        const bool ask =
            std::ranges::any_of(sentBefore, [](const PendingBlock& block) { return block.sale.has_value(); });
        if (ask) {
            qCDebug(lcSaleUpload).noquote()
                << QString("正在询问服务器 %1 中的 %2 笔销售单是否已保存").arg(fileName).arg(sentBefore.size());
            held = HeldSales(sentBefore);
        }
        if (!held) {
            // A server that answers, but not this question, would refuse the sales as well: the file waits.
            if (m_cache.IsOnline())
                m_cache.Notify(
                    QString("无法查询服务器已保存的销售单，%1 暂不上传：%2").arg(fileName, m_cache.LastError()));
            summary.waiting += int(blocks.size());
            return;
        }
        if (ask)
            qCDebug(lcSaleUpload).noquote() << QString("服务器已保存 %1 中的 %2 笔").arg(fileName).arg(held->size());

        std::unique_ptr<TfrmSplash> splash;
        if (m_owner != nullptr && fileLines > WaitingFolder::kSplashLines)
            splash = ShowUploadSplash(m_owner, QStringLiteral("正在向服务器提交数据，请稍候..."));

        QByteArrayList waiting;
        int stillWaiting = 0;
        int left = 0;
        for (const PendingBlock& block : blocks) {
            const BlockState state = Send(path, block, *held);
            if (state == BlockState::Waiting) {
                waiting << Renumbered(block, NextOrdinal(waiting));
                ++stillWaiting;
            } else {
                ++left;
            }
            switch (state) {
            case BlockState::Stored:
                ++summary.stored;
                break;
            case BlockState::Waiting:
                ++summary.waiting;
                break;
            case BlockState::SetAside:
                ++summary.setAside;
                break;
            }
            if (splash)
                splash->SetMsg(UploadProgressText(block.firstLine + block.lines.size() - 1, fileLines));
        }
        if (left == 0 && !blocks.empty())
            return;
        if (waiting.isEmpty()) {
            // A file that stays behind is read again, and finds its sales stored or set aside.
            qCDebug(lcSaleUpload).noquote() << QString("正在删除已上传完的 %1").arg(fileName);
            if (!Retire(path))
                qCWarning(lcSaleUpload).noquote() << "无法删除已上传的销售文件" << path;
            else
                qCDebug(lcSaleUpload).noquote() << QString("已删除 %1").arg(fileName);
            return;
        }
        try {
            qCDebug(lcSaleUpload).noquote()
                << QString("正在重写 %1：还有 %2 笔销售单等待上传").arg(fileName).arg(stillWaiting);
            WriteFileDurably(path, JoinFileLines(waiting));
            qCDebug(lcSaleUpload).noquote() << QString("已重写 %1").arg(fileName);
        } catch (const Error& error) {
            qCWarning(lcSaleUpload).noquote() << error.Message();
        }
    }

    BlockState Send(const QString& path, const PendingBlock& block, QSet<QUuid>& held)
    {
        const QString fileName = QFileInfo(path).fileName();
        if (!block.sale)
            return SetAside(
                path, block,
                QString("%1 中第 %2 行起的销售单无法读取：%3").arg(fileName).arg(block.firstLine).arg(block.damage));
        const QUuid key = QUuid::fromString(block.sale->slID);
        if (held.contains(key))
            return BlockState::Stored;
        if (!m_cache.IsOnline())
            return BlockState::Waiting;
        const QString sale = QString("%1（%2）").arg(block.sale->slNo, block.sale->slID);
        qCDebug(lcSaleUpload).noquote() << QString("正在发送销售单 %1，%2 行").arg(sale).arg(block.sale->lines.size());
        if (m_cache.Call(wire::Batch{SaleStatements(*block.sale, m_cache.AspID(), m_cache.UserName())})) {
            qCDebug(lcSaleUpload).noquote() << QString("服务器已保存销售单 %1").arg(sale);
            held.insert(key);
            return BlockState::Stored;
        }
        // A refusal leaves the connection open; a server that cannot be reached closes it, and the sale waits.
        if (!m_cache.IsOnline()) {
            qCDebug(lcSaleUpload).noquote()
                << QString("销售单 %1 未能送达，留待下次上传：%2").arg(sale, m_cache.LastError());
            return BlockState::Waiting;
        }
        const QString refusal = m_cache.LastError();
        // A server that could not store the sale this time, though it refused nothing, may store it later.
        if (m_cache.LastErrorIsPassing()) {
            m_cache.Notify(QString("服务器这次没有保存销售单 %1：%2\n它仍在等待，稍后会再次发送").arg(sale, refusal));
            return BlockState::Waiting;
        }
        // A copy of the sale sent before, whose answer was lost, may have reached the server only after it was asked:
        // then the server holds the sale and refuses it as a second copy, and there is nothing to set aside.
        if (const std::optional<QSet<QUuid>> now = HeldSales({block}); now && now->contains(key)) {
            qCDebug(lcSaleUpload).noquote() << QString("服务器已保存销售单 %1：先前送出的一份已经到达").arg(sale);
            held.insert(key);
            return BlockState::Stored;
        }
        if (!m_cache.IsOnline())
            return BlockState::Waiting;
        return SetAside(path, block,
                        QString("服务器没有接受销售单 %1（%2）：%3").arg(block.sale->slNo, block.sale->slID, refusal));
    }

    /// The keys of the file's sales that the server holds; none when it did not answer.
    std::optional<QSet<QUuid>> HeldSales(const std::vector<PendingBlock>& blocks)
    {
        std::vector<SqlText> keys;
        for (const PendingBlock& block : blocks)
            if (block.sale)
                keys.emplace_back(Value(block.sale->slID));
        QSet<QUuid> held;
        for (qsizetype from = 0; from < qsizetype(keys.size()); from += kKeysPerQuestion) {
            const qsizetype to = std::min(qsizetype(keys.size()), from + kKeysPerQuestion);
            const std::vector<SqlText> some(keys.begin() + from, keys.begin() + to);
            DataSet stored;
            if (!m_cache.GetData(stored, ComposeSql("Select slID From TrtSale Where slID in (%Keys%)",
                                                    {{"Keys", SqlText::List(some)}})))
                return std::nullopt;
            for (const Row row : stored)
                held.insert(QUuid::fromString(row.Text(0).trimmed()));
        }
        return held;
    }

    /// Appends the block to the day's file of sales set aside, unless it holds that block already from an attempt
    /// that ended before its own file was rewritten. The block stays where it is when it cannot be kept there.
    BlockState SetAside(const QString& path, const PendingBlock& block, const QString& why)
    {
        const QString target = FindFile(m_folder.RefusedPath(), QFileInfo(path).fileName());
        try {
            QByteArray bytes = QFileInfo::exists(target) ? ReadFile(target) : QByteArray();
            const std::vector<PendingBlock> kept = ReadPendingSales(bytes);
            const QByteArrayList body = Body(block);
            const QString from =
                QString("%1 中第 %2 行起的销售单").arg(QFileInfo(path).fileName()).arg(block.firstLine);
            if (std::ranges::none_of(kept, [&](const PendingBlock& other) { return Body(other) == body; })) {
                if (!bytes.isEmpty() && !bytes.endsWith('\n'))
                    bytes += "\r\n";
                bytes += JoinFileLines(Renumbered(block, NextOrdinal(SplitFileLines(bytes))));
                qCDebug(lcSaleUpload).noquote() << QString("正在把 %1 移至 %2").arg(from, target);
                WriteFileDurably(target, bytes);
                qCDebug(lcSaleUpload).noquote() << QString("%1 已移至 %2").arg(from, target);
            } else {
                qCDebug(lcSaleUpload).noquote() << QString("%1 已在 %2 中").arg(from, target);
            }
        } catch (const Error& error) {
            m_cache.Notify(QString("%1\n它无法移出等待文件（%2），仍留在 %3").arg(why, error.Message(), path));
            return BlockState::Waiting;
        }
        m_cache.Notify(QString("%1\n它已移至 %2").arg(why, target));
        return BlockState::SetAside;
    }

    TfrmCache& m_cache;
    QWidget* m_owner;
    WaitingFolder m_folder;
    /// Null when every sale may have been sent before.
    QUuid m_neverSent;
};

} // namespace

UploadSummary SendWaitingSales(TfrmCache& cache, QWidget* owner, const QString& neverSent)
{
    return SaleUploader(cache, owner, neverSent).SendAll();
}

void RemoveRetiredFiles(const QString& folder)
{
    const QDir directory(folder);
    for (const QString& name : directory.entryList({QString(".*%1").arg(kRetiredSuffix)}, QDir::Files | QDir::Hidden))
        if (!QFile::remove(directory.filePath(name)))
            qCWarning(lcSaleUpload).noquote() << "无法删除已上传的销售文件" << directory.filePath(name);
}

} // namespace pellora::retail
