/*
 * Builds the favourites window and turns clicks, double clicks and Return into signals; it changes
 * no favourite itself. A list handed in is sorted newest first and rebuilt as one row widget per
 * favourite, and those row widgets are where the selection is later read from. Delete and edit
 * both copy the selected favourites before they open a modal box, because the list and even the
 * window may change while that box is open. They emit their signals only if the window still
 * exists afterwards.
 */
#include "modules/favorite/FavoriteWidget.h"

#include "app/CommonMessageBox.h"
#include "app/DateTimeText.h"
#include "modules/favorite/FavoriteItemWidget.h"
#include "modules/favorite/FavoriteModifyWidget.h"
#include "modules/favorite/FavoriteWindowFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The icon gets the same size as the button, so it fills the whole face: 16 gives a 16 by 16
// button without any margin.
QPushButton* iconButton(QWidget* parent, const char* name, const char* icon, int size)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size, size);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(size, size));
    return button;
}

// A separator line drawn as a frame one pixel high, with its colour from the style sheet instead
// of a frame shape.
QFrame* rule(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #666666; border: none;"));
    return line;
}

}  // namespace

FavoriteWidget::FavoriteWidget()
    : CommonWidget<QDialog>(nullptr)
{
    setObjectName(QStringLiteral("FavoriteWidget"));
    resize(800, 360);
    setWindowTitle(tr("Form"));

    QWidget* rootView = favoritewindow::buildFrame(this, QStringLiteral("favRootView"), &m_titleLabel, &m_closeButton);
    // Relies on the frame helper giving the root view a QVBoxLayout; with another layout the cast
    // is null and the body could not be added at the end.
    auto* rootLayout = qobject_cast<QVBoxLayout*>(rootView->layout());

    auto* body = new QWidget(rootView);
    body->setObjectName(QStringLiteral("verticalWidget"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(20, 0, 20, 0);

    auto* toolWidget = new QWidget(body);
    toolWidget->setObjectName(QStringLiteral("toolWidget"));
    toolWidget->setFixedHeight(50);
    auto* toolLayout = new QVBoxLayout(toolWidget);
    toolLayout->setSpacing(10);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(toolWidget);
    row->setObjectName(QStringLiteral("widget"));
    row->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    auto* searchLayout = new QHBoxLayout(row);
    searchLayout->setObjectName(QStringLiteral("searchLayout"));
    searchLayout->setSpacing(30);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchWidget = new QWidget(row);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setAttribute(Qt::WA_StyledBackground);
    searchWidget->setFixedSize(250, 30);
    // A radius of 15 is half the fixed height of 30, which makes the ends round; change both
    // together. The selector by object name keeps the border off the child widgets.
    searchWidget->setStyleSheet(QStringLiteral("#searchWidget { border: 1px solid #000000; border-radius: 15px; }"));
    auto* searchBoxLayout = new QHBoxLayout(searchWidget);
    searchBoxLayout->setSpacing(5);
    searchBoxLayout->setContentsMargins(10, 0, 10, 0);
    auto* magnifier = iconButton(searchWidget, "pushButton", ":/images/icon_patient_search.png", 16);
    m_searchLineEdit = new QLineEdit(searchWidget);
    m_searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_searchLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_searchLineEdit->setFixedHeight(30);
    m_searchLineEdit->setStyleSheet(QStringLiteral("font-size: 12px; border: none; background: transparent;"));
    searchBoxLayout->addWidget(magnifier);
    searchBoxLayout->addWidget(m_searchLineEdit);
    m_editButton = iconButton(row, "editButton", ":/images/icon_patient_modify.png", 24);
    m_deleteButton = iconButton(row, "deleteButton", ":/images/icon_patient_delete.png", 24);
    // A new list has no selection, and the buttons change state only when the selection does, so
    // they must start out disabled.
    m_editButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    searchLayout->addWidget(searchWidget);
    searchLayout->addStretch(1);
    searchLayout->addWidget(m_editButton);
    searchLayout->addWidget(m_deleteButton);
    toolLayout->addWidget(row);
    toolLayout->addWidget(rule(toolWidget, "line"));
    bodyLayout->addWidget(toolWidget);

    auto* listTitle = new QWidget(body);
    listTitle->setObjectName(QStringLiteral("listTitle"));
    listTitle->setFixedHeight(30);
    listTitle->setStyleSheet(QStringLiteral("font-size: 16px;"));
    auto* headingLayout = new QHBoxLayout(listTitle);
    headingLayout->setSpacing(0);
    headingLayout->setContentsMargins(8, 0, 8, 0);
    m_examinationLabel = new QLabel(listTitle);
    m_examinationLabel->setObjectName(QStringLiteral("label"));
    m_examinationLabel->setFixedWidth(250);
    m_descriptionLabel = new QLabel(listTitle);
    m_descriptionLabel->setObjectName(QStringLiteral("label_2"));
    headingLayout->addWidget(m_examinationLabel);
    headingLayout->addWidget(m_descriptionLabel, 1);
    bodyLayout->addWidget(listTitle);
    bodyLayout->addWidget(rule(body, "line_2"));

    m_listWidget = new QListWidget(body);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; }"
                                               "QListWidget::item:hover { background: #DDDDDD; }"
                                               "QListWidget::item:selected { background: #cccccc; }"));
    bodyLayout->addWidget(m_listWidget, 1);
    rootLayout->addWidget(body, 1);

    favoritewindow::applyFrameStyle(this);
    // Needs every label, button and field it writes to, so it runs after the whole layout has been
    // built.
    retranslate();

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    // The signal carries no text; whoever handles it reads the field through searchText().
    connect(m_searchLineEdit, &QLineEdit::returnPressed, this, [this]() { emit onFavoriteSearch(); });
    // The buttons follow the list's real selection, so they also go off again when a rebuild drops
    // the selected row.
    connect(m_listWidget, &QListWidget::itemSelectionChanged, this, [this]() {
        const bool selected = !m_listWidget->selectedItems().isEmpty();
        m_editButton->setEnabled(selected);
        m_deleteButton->setEnabled(selected);
    });
    connect(m_listWidget, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The favourite is kept by the row widget, not by the list item, so an item without such a
        // widget opens nothing.
        if (auto* row = qobject_cast<FavoriteItemWidget*>(m_listWidget->itemWidget(item)))
            emit onOpenFavorite(row->favorite());
    });
    connect(m_deleteButton, &QPushButton::clicked, this, &FavoriteWidget::onDeleteClicked);
    connect(m_editButton, &QPushButton::clicked, this, &FavoriteWidget::onEditClicked);
}

void FavoriteWidget::retranslate()
{
    m_titleLabel->setText(tr("Favorites"));
    m_searchLineEdit->setPlaceholderText(tr("search description"));
    m_editButton->setToolTip(tr("Edit"));
    m_deleteButton->setToolTip(tr("Delete"));
    m_examinationLabel->setText(tr("Examination"));
    m_descriptionLabel->setText(tr("Favorites description"));
}

QString FavoriteWidget::searchText() const
{
    return m_searchLineEdit->text();
}

void FavoriteWidget::setFavorites(const QList<FavoriteEntity>& favorites)
{
    // Each time read once, then newest first.
    QList<std::pair<QDateTime, FavoriteEntity>> keyed;
    // The size is known beforehand, so the list does not have to grow while the pairs are added.
    keyed.reserve(favorites.size());
    for (const FavoriteEntity& favorite : favorites)
        keyed.append({parseDateTimeText(favorite.createdAt()), favorite});
    // Only the time is compared: favourites created at 09:00, 11:00 and 10:00 come out as 11:00,
    // 10:00, 09:00. std::sort is not stable, so rows with equal times have no fixed order between
    // them.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    m_favorites.clear();
    for (const auto& entry : keyed)
        m_favorites.append(entry.second);

    // Removes the old items together with their row widgets and the selection, so pointers to
    // either must not be kept across this call.
    m_listWidget->clear();
    // The const view keeps the loop from detaching, and so copying, the shared list.
    for (const FavoriteEntity& favorite : std::as_const(m_favorites)) {
        auto* row = new FavoriteItemWidget(this);
        auto* item = new QListWidgetItem;
        // The list sizes a row by this hint and not by the widget laid over it, so without it the
        // 35 pixel height would be lost.
        item->setSizeHint(QSize(m_listWidget->width(), 35));
        // The item has to be in the list before a widget can be set on it, since the list finds
        // the place through the item's index. From then on the list owns the row widget.
        m_listWidget->addItem(item);
        m_listWidget->setItemWidget(item, row);
        row->setFavorite(favorite);
    }
}

// Returns copies, which stay valid when the rows are rebuilt. The list keeps Qt's default single
// selection, so the result holds one favourite at most.
QList<FavoriteEntity> FavoriteWidget::selectedFavorites() const
{
    QList<FavoriteEntity> selected;
    for (QListWidgetItem* item : m_listWidget->selectedItems()) {
        if (auto* row = qobject_cast<FavoriteItemWidget*>(m_listWidget->itemWidget(item)))
            selected.append(row->favorite());
    }
    return selected;
}

void FavoriteWidget::onDeleteClicked()
{
    // Taken before asking: the list may be rebuilt (and its selection lost)
    // by a reload that lands while the question is open.
    const QList<FavoriteEntity> selected = selectedFavorites();
    if (selected.isEmpty())
        return;
    // The question runs an event loop in which the window can be closed and deleted; the guarded
    // pointer then turns null, and no member may be touched any more.
    const QPointer<FavoriteWidget> self(this);
    const int answer = CommonMessageBox::question(
        nullptr, QObject::tr("Remove"), QObject::tr("Do you want to remove this case from favorites list?"),
        QString(), QString(), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    if (!self || answer != CommonMessageBox::AcceptButton)
        return;
    // Walks the copy and not the list widget, because handling the signal may lead to a reload
    // that replaces the rows.
    for (const FavoriteEntity& favorite : selected)
        emit favoriteDeleted(favorite);
}

void FavoriteWidget::onEditClicked()
{
    const QList<FavoriteEntity> selected = selectedFavorites();
    if (selected.isEmpty())
        return;
    // A copy whose description stays as it was when the editor opened; the comparison after
    // closing depends on that.
    FavoriteEntity favorite = selected.first();

    const QPointer<FavoriteWidget> self(this);
    // The editor has no parent, so nothing else frees it and it is deleted by hand below. The
    // guarded pointer covers the case that it is destroyed while it is still open.
    QPointer<FavoriteModifyWidget> editor = new FavoriteModifyWidget;
    editor->setTitle(favorite.title());
    editor->setDescription(favorite.description());
    // The dialog's result is not looked at: however it is closed, the text left in the field
    // counts as the edit.
    editor->exec();
    if (!editor)
        return;
    // Must be read before the editor is deleted, as the text lives in its field.
    const QString description = editor->description();
    delete editor;
    // A close without a change sends nothing: resending the old text would
    // overwrite a newer edit made meanwhile at another workstation.
    if (!self || description == favorite.description())
        return;
    // Only the local copy is changed, not the row on screen. For example, "knee" edited to "left
    // knee" is sent once with the favourite's id, and the row shows the new text after the list is
    // set again.
    favorite.setDescription(description);
    emit favoriteEdited(favorite);
}
