#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class AspectRatioPixmapLabel;

// The strip over the bottom of a meibography picture in which the examiner
// grades one eyelid's gland dropout from 0 to 4: five reference cards, a
// grade combo box, "Save Analysis" and a status line. Read-only hosts can
// shrink it to a round button that opens the cards again.
class EyelidGradePanel : public QWidget {
    Q_OBJECT
public:
    explicit EyelidGradePanel(QWidget* parent = nullptr);

    void setSelectedGrade(int grade);
    int selectedGrade() const { return m_selectedGrade; }
    void setCardsExpanded(bool expanded);
    bool cardsExpanded() const { return m_cardsExpanded; }
    void setCollapsible(bool collapsible);
    void setEyelid(const QString& eyelid);
    bool isUpperLid() const { return m_upperLid; }
    void setGradeSelectionEnabled(bool enabled);
    void setReadOnly(bool readOnly);
    void setSaveAllowed(bool allowed);
    void setStatusText(const QString& text);
    bool isCollapsed() const;

    static int collapsedPanelTop(int hostHeight, int margin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void gradeSelected(int grade);
    void saveAnalysisRequested();
    void cardsExpandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitConfirmWidth();
    void loadReferencePictures();
    void updateCollapsedState();
    void updateSaveButton();
    void onComboActivated(int index);

    QToolButton* m_expandButton = nullptr;
    QToolButton* m_collapseButton = nullptr;
    QList<QWidget*> m_cards;
    QList<QLabel*> m_cardTitles;
    QLabel* m_confirmTitle = nullptr;
    QList<AspectRatioPixmapLabel*> m_pictures;
    QWidget* m_confirmWidget = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_statusLabel = nullptr;

    int m_selectedGrade = -1;
    bool m_upperLid = false;
    bool m_gradeSelectionEnabled = true;
    bool m_saveAllowed = false;
    bool m_readOnly = false;
    bool m_collapsible = false;
    bool m_cardsExpanded = true;
};
