/*
 * Builds a small frameless-style form around one plain text field, which its caller fills, runs
 * and reads back. The title label shows a default text until a caller sets its own, and from then
 * on language changes leave it alone. There is no separate save button here: the caller takes the
 * text after the dialog has closed.
 */
#include "modules/favorite/FavoriteModifyWidget.h"

#include "modules/favorite/FavoriteWindowFrame.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FavoriteModifyWidget::FavoriteModifyWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("FavoriteModifyWidget"));
    resize(650, 300);
    setWindowTitle(tr("Form"));

    QWidget* rootView = favoritewindow::buildFrame(this, QStringLiteral("rootView"), &m_titleLabel, &m_closeButton);
    // The frame's root view must carry a QVBoxLayout: for another layout type the cast gives null,
    // and adding the body below would fail.
    auto* rootLayout = qobject_cast<QVBoxLayout*>(rootView->layout());

    auto* body = new QWidget(rootView);
    body->setObjectName(QStringLiteral("verticalWidget"));
    body->setStyleSheet(QStringLiteral("QPlainTextEdit { padding: 10px; }"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_descriptionEdit = new QPlainTextEdit(body);
    m_descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_descriptionEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_descriptionEdit->setFrameShape(QFrame::NoFrame);
    m_descriptionEdit->setStyleSheet(QStringLiteral("font-size: 16px; border: none;"));
    bodyLayout->addWidget(m_descriptionEdit);
    rootLayout->addWidget(body, 1);

    favoritewindow::applyFrameStyle(this);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    // Comes after the frame and the editor are built, because it writes to the title label and to
    // the editor without testing them.
    retranslate();
}

void FavoriteModifyWidget::retranslate()
{
    if (!m_titleSet)
        m_titleLabel->setText(tr("Favorites"));
    m_descriptionEdit->setPlaceholderText(tr("please input the description of this favorite."));
}

void FavoriteModifyWidget::setTitle(const QString& title)
{
    // Set for an empty title too, so the default does not come back on the next language change.
    m_titleSet = true;
    m_titleLabel->setText(title);
}

void FavoriteModifyWidget::setDescription(const QString& description)
{
    m_descriptionEdit->setPlainText(description);
}

QString FavoriteModifyWidget::description() const
{
    return m_descriptionEdit->toPlainText();
}
