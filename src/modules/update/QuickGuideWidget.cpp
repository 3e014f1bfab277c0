/*
 * Picks the guide's PDF by interface language and hands its path to the base class. guidePath() is
 * static because it runs before the base class is constructed.
 */
#include "modules/update/QuickGuideWidget.h"

#include "app/LanguageManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

QuickGuideWidget::QuickGuideWidget(QWidget* parent)
    : GuideDocumentWidget(QStringLiteral("QuickGuideWidget"), tr("Data Sync Guide"), guidePath(), parent)
{
}

QuickGuideWidget::~QuickGuideWidget() = default;

QString QuickGuideWidget::guidePath()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/guide/");
    const QString code = LanguageManager::instance()->currentLanguage();
    // A language code names a file of that folder and nothing else.
    static const QRegularExpression plainCode(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z0-9]{2,4})?$"));
    const QString own = folder + code + QStringLiteral(".pdf");
    // The pattern lets "de" and "zh_CN" through but not "../x", and is tested before the disk is
    // looked at. The English path is returned without checking that it exists.
    if (plainCode.match(code).hasMatch() && QFileInfo::exists(own))
        return own;
    return folder + QStringLiteral("en_US.pdf");
}
