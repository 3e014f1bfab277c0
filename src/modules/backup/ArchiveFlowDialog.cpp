#include "modules/backup/ArchiveFlowDialog.h"

#include "app/ShownNumbers.h"
#include "modules/backup/ArchivePasswordDialog.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 800;
constexpr int kMinimumHeight = 400;

const QString kHeadingStyle = QStringLiteral("font-size:24px;font-weight:600;color:#333333;");
const QString kBodyStyle = QStringLiteral("font-size:14px;color:#333333;");

QLabel* makeText(QWidget* parent, const QString& text, const QString& style)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// A label that runs `clicked` when the left button is released over it.
class ClickableText : public QLabel
{
public:
    ClickableText(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent)
        , m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The last day the range archives, as the range line shows it. The server
// may end the range on the cut-off day itself while it archives only the
// days before it and keeps the cut-off day ("Keep examinations from %1
// onward."): the line then ends on the day before, so that the two lines
// never name the same day as both archived and kept.
QString lastArchivedDay(const ArchivePreviewData& preview)
{
    const QDate end = QDate::fromString(preview.endDate, Qt::ISODate);
    const QDate cutoff = QDate::fromString(preview.cutoffDate, Qt::ISODate);
    if (!end.isValid() || !cutoff.isValid() || end < cutoff)
        return preview.endDate;
    return cutoff.addDays(-1).toString(Qt::ISODate);
}

}  // namespace

QString formatArchiveSize(qint64 bytes)
{
    if (bytes <= 0)
        return ArchiveFlowDialog::tr("%1 MB").arg(QStringLiteral("0"));
    constexpr double kMiB = 1048576.0;
    constexpr double kGiB = 1073741824.0;
    if (bytes < qint64(kGiB))
        return ArchiveFlowDialog::tr("%1 MB").arg(ShownNumbers::decimal(double(bytes) / kMiB, 1));
    return ArchiveFlowDialog::tr("%1 GB").arg(ShownNumbers::decimal(double(bytes) / kGiB, 1));
}

QPushButton* ArchiveFlowDialog::createFooterButton(const QString& text, QWidget* parent, bool roundBottomLeft,
                                                   bool roundBottomRight, bool accent)
{
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid #CCCCCC;background:#F5F5F5;font-size:16px;color:%1;"
                       "border-bottom-left-radius:%2px;border-bottom-right-radius:%3px;}"
                       "QPushButton:hover:enabled{background:rgba(0,0,0,0.08);color:#3185C7;}"
                       "QPushButton:disabled{color:#AAAAAA;background:#EEEEEE;}")
            .arg(accent ? QStringLiteral("#3185C7") : QStringLiteral("#333333"))
            .arg(roundBottomLeft ? 10 : 0)
            .arg(roundBottomRight ? 10 : 0));
    return button;
}

ArchiveFlowDialog::ArchiveFlowDialog(const ArchivePreviewData& preview, const ArchiveExportParams& params,
                                     QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_params(params)
    , m_estimatedSize(preview.estimatedSizeBytes)
    , m_examCount(preview.examCount)
{
    setObjectName(QStringLiteral("ArchiveFlowDialog"));
    setFixedSize(kWidth, kMinimumHeight);
    setWindowTitle(tr("Confirm Archive"));
    QWidget* root = setUpArchiveDialogFrame(this);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPushButton* close = nullptr;
    column->addWidget(createArchiveTitleBar(root, tr("Confirm Archive"), &close));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(28, 24, 28, 16);
    body->setSpacing(24);
    auto* picture = new QLabel(root);
    const QPixmap folderPicture(QStringLiteral(":/images/icon_archive_folder.png"));
    if (!folderPicture.isNull())
        picture->setPixmap(folderPicture.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    body->addWidget(picture, 0, Qt::AlignTop | Qt::AlignHCenter);
    m_content = new QStackedWidget(root);
    body->addWidget(m_content, 1);
    column->addLayout(body, 1);

    // Page 0: confirmation.
    auto* confirm = new QWidget(m_content);
    auto* confirmColumn = new QVBoxLayout(confirm);
    confirmColumn->setContentsMargins(0, 0, 0, 0);
    confirmColumn->setSpacing(8);
    confirmColumn->addWidget(makeText(confirm, tr("Archive Confirmation"), kHeadingStyle));
    confirmColumn->addWidget(makeText(confirm,
                                      tr("Selected examinations will be saved in a password-protected ZIP archive "
                                         "and removed from the active database. This action cannot be undone."),
                                      kBodyStyle));
    const QLocale locale = ShownNumbers::locale();
    const QString range = preview.endDate.isEmpty()
                              ? QStringLiteral("-")
                              : tr("%1 ~ %2 (inclusive)").arg(preview.startDate, lastArchivedDay(preview));
    const QStringList lines = {
        tr("Archive Range: %1").arg(range),
        tr("Keep examinations from %1 onward.").arg(preview.cutoffDate),
        tr("Examinations: %1").arg(locale.toString(preview.examCount)),
        tr("Images: %1").arg(locale.toString(preview.imageCount)),
        tr("Videos: %1").arg(locale.toString(preview.videoCount)),
        tr("Archive File: %1").arg(preview.suggestedFileName),
        tr("Archive Size: %1").arg(formatArchiveSize(preview.estimatedSizeBytes)),
        tr("Archive Location: %1").arg(params.archiveDirectory),
    };
    m_details = makeText(confirm, lines.join(QLatin1Char('\n')), QStringLiteral("font-size:14px;color:#333333;"));
    m_details->setObjectName(QStringLiteral("detailsLabel"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    confirmColumn->addWidget(m_details);
    if (preview.examCount < 1) {
        m_notice = makeText(confirm,
                            tr("No examinations match this archive range. Choose a more recent cutoff or verify "
                               "exam dates."),
                            QStringLiteral("font-size:13px;color:#C0392B;"));
        m_notice->setObjectName(QStringLiteral("noExamsNotice"));
        confirmColumn->addWidget(m_notice);
    }
    // A check box never wraps its text, and the longer languages need two
    // lines here: the box carries no text of its own and its sentence is a
    // wrapping label beside it, which ticks the box as the box's text would.
    auto* acknowledgeRow = new QHBoxLayout;
    acknowledgeRow->setContentsMargins(0, 0, 0, 0);
    acknowledgeRow->setSpacing(6);
    m_acknowledge = new QCheckBox(confirm);
    m_acknowledge->setObjectName(QStringLiteral("acknowledgeBox"));
    m_acknowledge->setStyleSheet(kBodyStyle);
    const QString acknowledgement =
        tr("I understand that archived data cannot be imported back into the active database.");
    m_acknowledge->setAccessibleName(acknowledgement);
    auto* acknowledgeText = new ClickableText(acknowledgement, confirm, [box = m_acknowledge] {
        if (box->isEnabled())
            box->toggle();
    });
    acknowledgeText->setObjectName(QStringLiteral("acknowledgeLabel"));
    acknowledgeText->setWordWrap(true);
    acknowledgeText->setStyleSheet(kBodyStyle);
    acknowledgeText->setBuddy(m_acknowledge);
    acknowledgeRow->addWidget(m_acknowledge, 0, Qt::AlignTop);
    acknowledgeRow->addWidget(acknowledgeText, 1);
    confirmColumn->addLayout(acknowledgeRow);
    confirmColumn->addWidget(makeText(confirm,
                                      tr("Please keep the archive file and password in a secure location. Archived "
                                         "data cannot be recovered if the archive file is lost, damaged, or "
                                         "deleted."),
                                      kBodyStyle));
    confirmColumn->addStretch(1);
    m_content->addWidget(confirm);

    // Page 1: progress.
    auto* progressPage = new QWidget(m_content);
    auto* progressColumn = new QVBoxLayout(progressPage);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(12);
    progressColumn->addWidget(makeText(progressPage, tr("Archiving Data..."), kHeadingStyle));
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(12);
    m_progress = new QProgressBar(progressPage);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(16);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar{background:#E5E5E5;border:none;border-radius:2px;}"
                                             "QProgressBar::chunk{background:#3185C7;border-radius:2px;}"));
    barRow->addWidget(m_progress, 1);
    m_percent = new QLabel(QStringLiteral("0%"), progressPage);
    m_percent->setStyleSheet(kBodyStyle);
    m_percent->setMinimumWidth(40);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    barRow->addWidget(m_percent);
    progressColumn->addLayout(barRow);
    progressColumn->addWidget(makeText(progressPage,
                                       tr("Please do not close Tessara or turn off the computer during archiving."),
                                       kBodyStyle));
    m_error = makeText(progressPage, QString(), QStringLiteral("font-size:14px;color:#C0392B;"));
    m_error->hide();
    progressColumn->addWidget(m_error);
    progressColumn->addStretch(1);
    m_content->addWidget(progressPage);

    // Page 2: completed.
    auto* donePage = new QWidget(m_content);
    auto* doneColumn = new QVBoxLayout(donePage);
    doneColumn->setContentsMargins(0, 0, 0, 0);
    doneColumn->setSpacing(8);
    doneColumn->addWidget(makeText(donePage, tr("Archive completed successfully."), kHeadingStyle));
    doneColumn->addWidget(makeText(donePage,
                                   tr("Archived examinations have been removed from the active database. Patient "
                                      "records and recent examinations are retained."),
                                   kBodyStyle));
    m_summary = makeText(donePage, QString(), kBodyStyle);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    doneColumn->addWidget(m_summary);
    doneColumn->addStretch(1);
    doneColumn->addWidget(makeText(donePage,
                                   tr("Use this archive password to extract the complete ZIP with a ZIP tool that "
                                      "supports AES encryption, then open index.html. The extracted files can be "
                                      "opened without a password."),
                                   QStringLiteral("font-size:14px;font-weight:600;color:#333333;")));
    m_content->addWidget(donePage);

    // Button pages.
    m_buttons = new QStackedWidget(root);
    m_buttons->setFixedHeight(44);
    auto makeButtonPage = [this]() {
        auto* page = new QWidget(m_buttons);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_buttons->addWidget(page);
        return std::make_pair(page, row);
    };
    {
        auto [page, row] = makeButtonPage();
        m_cancel = createFooterButton(tr("Cancel"), page, true, false, false);
        m_confirmStart = createFooterButton(tr("Start Archive"), page, false, true, false);
        m_confirmStart->setEnabled(false);
        row->addWidget(m_cancel, 1);
        row->addWidget(m_confirmStart, 1);
    }
    {
        auto [page, row] = makeButtonPage();
        m_progressButton = createFooterButton(tr("Start Archive"), page, true, true, false);
        m_progressButton->setEnabled(false);
        row->addWidget(m_progressButton, 1);
    }
    QPushButton* copy = nullptr;
    QPushButton* openFolder = nullptr;
    {
        auto [page, row] = makeButtonPage();
        copy = createFooterButton(tr("Copy Password"), page, true, false, true);
        openFolder = createFooterButton(tr("Open Folder"), page, false, false, false);
        m_done = createFooterButton(tr("Done"), page, false, true, false);
        row->addWidget(copy, 1);
        row->addWidget(openFolder, 1);
        row->addWidget(m_done, 1);
    }
    column->addWidget(m_buttons);
    showPage(0);
    fitHeightToContents();

    connect(m_acknowledge, &QCheckBox::toggled, this,
            [this](bool checked) { m_confirmStart->setEnabled(checked && m_examCount > 0); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_progressButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirmStart, &QPushButton::clicked, this, &ArchiveFlowDialog::openPasswordDialog);
    connect(copy, &QPushButton::clicked, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_archivePassword);
    });
    connect(openFolder, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_params.archiveDirectory)); });
    connect(m_done, &QPushButton::clicked, this, [this] {
        emit archiveDone();
        accept();
    });
}

ArchiveFlowDialog::~ArchiveFlowDialog()
{
    // Its modal loop may still run below us; it ends and goes later.
    if (m_passwordDialog) {
        m_passwordDialog->reject();
        m_passwordDialog->deleteLater();
    }
}

int ArchiveFlowDialog::currentPage() const
{
    return m_content->currentIndex();
}

void ArchiveFlowDialog::showPage(int index)
{
    m_content->setCurrentIndex(index);
    m_buttons->setCurrentIndex(index);
}

void ArchiveFlowDialog::openPasswordDialog()
{
    if (m_passwordDialog)
        return;
    auto* dialog = new ArchivePasswordDialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    m_passwordDialog = dialog;
    QPointer<ArchivePasswordDialog> guard(dialog);
    connect(dialog, &ArchivePasswordDialog::authorizeRequested, this, [this, guard](const QString& password) {
        if (guard)
            guard->setBusy(true, QString());
        emit verifyPasswordRequested(password);
    });
    const QPoint centre = mapToGlobal(rect().center());
    dialog->move(centre.x() - dialog->width() / 2, centre.y() - dialog->height() / 2);
    dialog->raise();
    dialog->activateWindow();
    QPointer<ArchiveFlowDialog> self(this);
    dialog->exec();
    if (guard)
        guard->deleteLater();
    if (self)
        m_passwordDialog = nullptr;
}

void ArchiveFlowDialog::onPasswordVerified(bool success, const QString& message)
{
    if (success) {
        if (m_passwordDialog)
            m_passwordDialog->accept();
        m_error->hide();
        m_progressButton->setText(tr("Start Archive"));
        m_progressButton->setEnabled(false);
        showPage(1);
        emit archiveStartRequested(m_params);
        return;
    }
    if (!m_passwordDialog)
        return;
    m_passwordDialog->setBusy(false, message.isEmpty() ? tr("Incorrect password.") : message);
}

void ArchiveFlowDialog::setProgress(int percent, const QString& status)
{
    Q_UNUSED(status);
    const int bounded = qBound(0, percent, 100);
    m_progress->setValue(bounded);
    m_percent->setText(ShownNumbers::percent(bounded));
}

void ArchiveFlowDialog::showFailure(const QString& message)
{
    m_error->setText(message);
    m_error->show();
    fitHeightToContents();
    m_progressButton->setText(tr("Close"));
    m_progressButton->setEnabled(true);
}

void ArchiveFlowDialog::showCompleted(const ArchiveExportResult& result)
{
    m_archivePassword = result.password;
    const qint64 size = result.fileSize > 0 ? result.fileSize : m_estimatedSize;
    m_summary->setText(tr("Archive File: %1\nPassword: %2\nExaminations: %3\nArchive Size: %4\nReleased Space: %5")
                           .arg(result.fileName, m_archivePassword, ShownNumbers::locale().toString(result.examsArchived),
                                formatArchiveSize(size), formatArchiveSize(size)));
    fitHeightToContents();
    showPage(2);
}

void ArchiveFlowDialog::fitHeightToContents()
{
    // The width stays; a summary of more lines than the usual height leaves
    // room for (a long folder, a longer language) makes the dialog taller
    // instead of being cut.
    if (QLayout* outer = layout()) {
        outer->invalidate();
        setFixedHeight(std::max(kMinimumHeight, outer->totalHeightForWidth(kWidth)));
    }
}
