/*
 * Builds the fixed-size window that shows how far a copy has got, and keeps it open while the copy
 * runs. The constructor lays out a coloured header above a body and keeps pointers only to the bar
 * and the label below it, the two widgets updateProgress rewrites. That slot touches widgets, so
 * it has to run on the GUI thread. A separate running flag, false at first, decides in closeEvent
 * whether a close request is honoured.
 */
#include "data_migrator/MigrationProgressWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace migrator {
namespace {
const QString kFontFamily = QStringLiteral("Microsoft YaHei");
const QString kHeaderColor = QStringLiteral("#3185C7");

// The header and body set a background without a selector, which their child widgets inherit; each
// label therefore sets its own transparent one.
QString labelStyle(const char* color)
{
    return QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color));
}

// A size of -1 leaves the point size to Qt's default.
QFont windowFont(int pointSize = -1, bool bold = false)
{
    QFont font(kFontFamily, pointSize);
    font.setBold(bold);
    return font;
}
}  // namespace

// The unit is picked from the exact byte count, before rounding: 1536 gives "1.5 KB", while
// 1048575 is still below the MB limit and gives "1024.0 KB".
QString formatSize(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = 1048576;
    constexpr qint64 kGiB = 1073741824;
    if (bytes >= kGiB)
        return QStringLiteral("%1 GB").arg(QString::number(double(bytes) / double(kGiB), 'f', 1));
    if (bytes >= kMiB)
        return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / double(kMiB), 'f', 1));
    if (bytes < kKiB)
        return QStringLiteral("%1 B").arg(bytes);
    return QStringLiteral("%1 KB").arg(QString::number(double(bytes) / double(kKiB), 'f', 1));
}

MigrationProgressWindow::MigrationProgressWindow(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(460, 220);
    setWindowTitle(QStringLiteral("Tessara"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFont(QFont(kFontFamily));
    // An accepted close deletes this object, so pointers to it go stale then; a close that
    // closeEvent ignores leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(48);
    header->setStyleSheet(QStringLiteral("background-color: %1;").arg(kHeaderColor));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 16, 0);
    headerLayout->setSpacing(12);

    auto* logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("logoLabel"));
    logo->setPixmap(QPixmap(QStringLiteral(":/migrator/icon_main_logo.png")).scaledToHeight(28, Qt::SmoothTransformation));
    logo->setStyleSheet(QStringLiteral("background: transparent;"));
    headerLayout->addWidget(logo, 0);

    auto* title = new QLabel(QStringLiteral("Tessara 数据迁移"), header);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(windowFont(11, true));
    title->setStyleSheet(labelStyle("#FFFFFF"));
    headerLayout->addWidget(title, 1);

    auto* body = new QWidget(this);
    body->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String("#F5F5F5")));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 20, 24, 20);
    bodyLayout->setSpacing(12);

    auto* message = new QLabel(QStringLiteral("正在迁移历史数据，请稍候，期间请勿关闭程序。"), body);
    message->setObjectName(QStringLiteral("messageLabel"));
    message->setFont(windowFont(9));
    message->setStyleSheet(labelStyle("#333333"));
    message->setWordWrap(true);
    bodyLayout->addWidget(message);

    progressBar = new QProgressBar(body);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setFixedHeight(22);
    // The font family is spelled out again here, so a change to kFontFamily does not reach the
    // bar's text.
    progressBar->setStyleSheet(QStringLiteral("QProgressBar {  border: 1px solid #DDDDDD;  border-radius: 3px;  "
                                              "background-color: #FFFFFF;  text-align: center;  color: %1;  "
                                              "font-family: 'Microsoft YaHei';  font-size: 9pt;}"
                                              "QProgressBar::chunk {  background-color: %2;  border-radius: 2px;}")
                                   .arg(QLatin1String("#333333"), kHeaderColor));
    bodyLayout->addWidget(progressBar);

    progressLabel = new QLabel(QStringLiteral("已迁移 0%（0 B / 0 B）"), body);
    progressLabel->setObjectName(QStringLiteral("progressLabel"));
    progressLabel->setFont(windowFont(8));
    progressLabel->setStyleSheet(labelStyle("#666666"));
    progressLabel->setAlignment(Qt::AlignCenter);
    bodyLayout->addWidget(progressLabel);

    outer->addWidget(header, 0);
    outer->addWidget(body, 1);

    // Centres on the area left free by panels: with 1920 x 1080 free at the origin, (959, 539) -
    // (229, 109) puts the corner at (730, 430). Without a screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Calling close() in code passes through closeEvent too, so the flag must be cleared before the
// window can be closed that way.
void MigrationProgressWindow::setMigrationRunning(bool running)
{
    m_migrationRunning = running;
}

void MigrationProgressWindow::updateProgress(qint64 copiedBytes, qint64 totalBytes, const QString& currentFileName)
{
    Q_UNUSED(currentFileName);
    qint64 total = totalBytes;
    qint64 percent = 100;
    // Multiplying first keeps the integer division useful, and it rounds down: 1023 of 1024 bytes
    // shows 99%.
    if (totalBytes > 0) {
        lastTotalBytes = totalBytes;
        // A call without a positive total falls back on the last one seen: after a total of 2048,
        // (2048, 0) still shows 100% of 2.0 KB. If none was ever seen, the bar goes to 100%.
        percent = copiedBytes * 100 / totalBytes;
    } else if (lastTotalBytes > 0) {
        total = lastTotalBytes;
        percent = copiedBytes * 100 / total;
    }
    progressBar->setValue(int(percent));
    progressLabel->setText(QStringLiteral("已迁移 %1%（%2 / %3）")
                               .arg(QString::number(percent), formatSize(copiedBytes), formatSize(total)));
}

void MigrationProgressWindow::closeEvent(QCloseEvent* event)
{
    if (m_migrationRunning) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace migrator
