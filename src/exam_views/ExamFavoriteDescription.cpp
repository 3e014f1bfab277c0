/*
 * Shows a small text editor inside the shared popup frame and hands its text to the host when the
 * popup is hidden. The host fills it through setDescription and setExamTitle; hideEvent is the one
 * place where typed text reaches m_description and the signal. Until then description() still
 * returns the text last loaded or committed.
 */
#include "exam_views/ExamFavoriteDescription.h"

#include "exam_views/ExamPopupForm.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

ExamFavoriteDescription::ExamFavoriteDescription(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExamFavoriteDescription"));
    const ExamPopupForm form = buildExamPopupForm(this, QStringLiteral("#FFFFFF"), QString());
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
    // Pasted text loses its formatting, in line with hideEvent, which reads plain text only.
    m_edit->setAcceptRichText(false);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_edit->setMaximumHeight(60);
    m_edit->setStyleSheet(QStringLiteral("QTextEdit{background:#FFFFFF;border:none;color:#333333;font-size:16px;}"));
    layout->addWidget(m_edit);
    form.rootLayout->addWidget(content);

    retranslateUi();

    resize(650, 120);
    setFixedSize(cappedExamPopupSize(QSize(650, 120)));
}

void ExamFavoriteDescription::retranslateUi()
{
    setWindowTitle(tr("Form"));
    // The flag decides, not the text: a title set to an empty string still uses the form with the
    // placeholder.
    m_titleLabel->setText(m_examTitleSet ? tr("Favorites description %1").arg(m_examTitle)
                                         : tr("Favorites description"));
    m_edit->setPlaceholderText(tr("Please enter a brief description for this favorite."));
}

void ExamFavoriteDescription::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void ExamFavoriteDescription::setDescription(const QString& text)
{
    m_description = text;
    // Keeps the editor's signals quiet during the fill, so that a listener on editor() does not
    // take it for typing.
    const QSignalBlocker blocker(m_edit);
    m_edit->setPlainText(text);
}

void ExamFavoriteDescription::setExamTitle(const QString& label)
{
    m_examTitle = label;
    m_examTitleSet = true;
    retranslateUi();
}

void ExamFavoriteDescription::hideEvent(QHideEvent* event)
{
    // Stored before the signal, so that a receiver asking description() gets the same text.
    // Unchanged text is sent too.
    m_description = m_edit->toPlainText();
    emit descriptionCommitted(m_description);
    QWidget::hideEvent(event);
}
