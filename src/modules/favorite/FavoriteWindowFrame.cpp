#include "modules/favorite/FavoriteWindowFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* kFrameStyle = R"(
#%1 { background: white; border: 1px solid #cccccc; border-radius: 10px; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-size: 14px; }
#btnClose { background: transparent; border: none; border-top-right-radius: 10px; }
#btnClose:hover { background: rgba(0, 0, 0, 77); }
)";

}  // namespace

QWidget* favoritewindow::buildFrame(QWidget* window, const QString& rootName, QLabel** titleLabel,
                                    QPushButton** closeButton)
{
    auto* outer = new QVBoxLayout(window);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(window);
    rootView->setObjectName(rootName);
    rootView->setAttribute(Qt::WA_StyledBackground);
    rootView->setStyleSheet(QString::fromLatin1(kFrameStyle).arg(rootName));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setSpacing(10);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    auto* titleWidget = new QWidget(rootView);
    titleWidget->setObjectName(QStringLiteral("titleWidget"));
    titleWidget->setAttribute(Qt::WA_StyledBackground);
    titleWidget->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(titleWidget);
    titleLayout->setSpacing(10);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    auto* logo = new QLabel(titleWidget);
    logo->setObjectName(QStringLiteral("label_3"));
    logo->setFixedSize(24, 24);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png")));
    logo->setScaledContents(true);
    *titleLabel = new QLabel(titleWidget);
    (*titleLabel)->setObjectName(QStringLiteral("titleLabel"));
    *closeButton = new QPushButton(titleWidget);
    (*closeButton)->setObjectName(QStringLiteral("btnClose"));
    (*closeButton)->setFixedSize(40, 38);
    (*closeButton)->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    titleLayout->addWidget(logo);
    titleLayout->addWidget(*titleLabel);
    titleLayout->addStretch(1);
    titleLayout->addWidget(*closeButton);
    rootLayout->addWidget(titleWidget);
    return rootView;
}
