#pragma once

#include "app/CommonWidget.h"
#include "modules/education/EducationMaterial.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The modal window in which the examiner picks one education material: one
// card per material in a horizontally scrolled row, each showing its cover
// once it arrives. A card click accepts with that material's id; the close
// button and Escape reject. It loads nothing itself.
class EducationCatalogDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit EducationCatalogDialog(const QList<EducationMaterial>& materials, QWidget* parent = nullptr);
    ~EducationCatalogDialog() override;

    QString selectedMaterialId() const { return selectedId; }
    void setCover(const QString& materialId, const QImage& image);
    void setCoverUnavailable(const QString& materialId);

    // For the tests.
    QToolButton* card(const QString& materialId) const { return cards.value(materialId); }
    QLabel* emptyListLabel() const { return emptyLabel; }

signals:
    void materialSelected(const QString& materialId);

private:
    void buildForm();
    void updateNavButtons();

    QScrollArea* cardScroll = nullptr;
    QWidget* cardHost = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
    QHash<QString, QToolButton*> cards;
    QLabel* emptyLabel = nullptr;
    QString selectedId;
};
