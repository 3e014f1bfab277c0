#include "exam_views/ExamFavoriteDescription.h"

#include "exam_views/ExamPopupForm.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

ExamFavoriteDescription::ExamFavoriteDescription(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExamFavoriteDescription"));
    setWindowTitle(tr("Form"));
    const ExamPopupForm form = buildExamPopupForm(this, QStringLiteral("#FFFFFF"), tr("Favorites description"));
    m_rootView = form.rootView;
    m_titleWidget = form.titleWidget;
    m_titleLabel = form.titleLabel;

    auto* content = new QWidget(m_rootView);
    content->setObjectName(QStringLiteral("contentWidget"));
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName(QStringLiteral("verticalLayout_3"));
    layout->setContentsMargins(5, 5, 5, 5);
    m_edit = new QTextEdit(content);
    m_edit->setObjectName(QStringLiteral("descriptionEdit"));
    m_edit->setAcceptRichText(false);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_edit->setMaximumHeight(60);
    m_edit->setStyleSheet(QStringLiteral("QTextEdit{background:#FFFFFF;border:none;color:#333333;font-size:16px;}"));
    m_edit->setPlaceholderText(tr("Please enter a brief description for this favorite."));
    layout->addWidget(m_edit);
    form.rootLayout->addWidget(content);

    resize(650, 120);
    setFixedSize(cappedExamPopupSize(QSize(650, 120)));
}

void ExamFavoriteDescription::setDescription(const QString& text)
{
    m_description = text;
    const QSignalBlocker blocker(m_edit);
    m_edit->setPlainText(text);
}

void ExamFavoriteDescription::setExamTitle(const QString& label)
{
    m_examTitle = label;
    m_titleLabel->setText(tr("Favorites description %1").arg(label));
}

void ExamFavoriteDescription::hideEvent(QHideEvent* event)
{
    m_description = m_edit->toPlainText();
    emit descriptionCommitted(m_description);
    QWidget::hideEvent(event);
}
