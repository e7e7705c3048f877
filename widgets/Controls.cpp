#include "widgets/Controls.h"

#include "widgets/ColorPanel.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace PopUp {

void takeTagsFromProperty(QComboBox *popUp)
{
    const QStringList tags = popUp->property("tags").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int k = 0; k < popUp->count(); ++k)
        popUp->setItemData(k, k < tags.size() ? tags[k].trimmed().toInt() : k, TagRole);
}

int tagOfItem(const QComboBox *popUp, int index)
{
    const QVariant tag = popUp->itemData(index, TagRole);
    return tag.isValid() ? tag.toInt() : index;
}

int indexOfItemWithTag(const QComboBox *popUp, int tag)
{
    for (int k = 0; k < popUp->count(); ++k)
        if (tagOfItem(popUp, k) == tag)
            return k;
    return -1;
}

int selectedTag(const QComboBox *popUp)
{
    const int index = popUp->currentIndex();
    return index < 0 ? -1 : tagOfItem(popUp, index);
}

void selectItemWithTag(QComboBox *popUp, int tag) { popUp->setCurrentIndex(indexOfItemWithTag(popUp, tag)); }

void setItemEnabled(QComboBox *popUp, int index, bool enabled)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(popUp->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
}

bool isItemEnabled(const QComboBox *popUp, int index)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(popUp->model()))
        if (QStandardItem *item = model->item(index))
            return item->isEnabled();
    return false;
}

void addItem(QComboBox *popUp, const QString &title, int tag)
{
    popUp->addItem(title);
    popUp->setItemData(popUp->count() - 1, tag, TagRole);
}

}

void paintBackground(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
    widget->update();
}

namespace Matrix {

int selectedTag(const QButtonGroup *matrix) { return matrix->checkedId(); }

void selectCellWithTag(QButtonGroup *matrix, int tag)
{
    if (QAbstractButton *cell = matrix->button(tag))
        cell->setChecked(true);
}

void setEnabled(QButtonGroup *matrix, bool enabled)
{
    for (QAbstractButton *cell : matrix->buttons())
        cell->setEnabled(enabled);
}

bool isEnabled(const QButtonGroup *matrix)
{
    const auto cells = matrix->buttons();
    return !cells.isEmpty() && cells.first()->isEnabled();
}

}

namespace {
QPointer<ColorWell> &currentWell()
{
    static QPointer<ColorWell> well;
    return well;
}
}

ColorWell::ColorWell(QWidget *parent) : QPushButton(parent)
{
    setCheckable(false);
    connect(this, &QPushButton::clicked, this, [this] { isActive() ? deactivate() : activate(); });
}

void ColorWell::setColor(const QColor &color)
{
    if (color == wellColor)
        return;
    wellColor = color;
    update();
    emit colorChanged(color);
}

ColorWell *ColorWell::activeWell() { return currentWell(); }

void ColorWell::activate()
{
    if (ColorWell *other = currentWell(); other && other != this)
        other->deactivate();
    active = true;
    currentWell() = this;
    QColorDialog *panel = ColorPanel::shared();
    panel->blockSignals(true);
    panel->setCurrentColor(wellColor);
    panel->blockSignals(false);
    // Whoever follows the well sets the panel up for it (the opacity row
    // changes the panel's size) before the panel is shown.
    emit activated();
    panel->show();
    panel->raise();
    update();
}

void ColorWell::deactivate()
{
    active = false;
    if (currentWell() == this)
        currentWell() = nullptr;
    update();
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect frame = rect().adjusted(1, 1, -2, -2);
    p.setPen(QPen(active ? palette().highlight().color() : palette().mid().color(), active ? 2 : 1));
    p.setBrush(palette().button());
    p.drawRect(frame);
    const QRect swatch = frame.adjusted(4, 4, -3, -3);
    // A checkerboard under the colour shows its opacity.
    p.fillRect(swatch, Qt::white);
    for (int y = swatch.top(); y < swatch.bottom(); y += 6)
        for (int x = swatch.left() + ((y - swatch.top()) / 6 % 2) * 6; x < swatch.right(); x += 12)
            p.fillRect(QRect(x, y, 6, 6).intersected(swatch), QColor(200, 200, 200));
    p.fillRect(swatch, wellColor);
}

Stepper::Stepper(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up, down}) {
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void Stepper::setValue(int value) { current = std::clamp(value, low, high); }

void Stepper::setRange(int minimum, int maximum)
{
    low = minimum;
    high = std::max(minimum, maximum);
    setValue(current);
}

void Stepper::stepBy(int direction)
{
    setValue(current + direction * int(std::lround(step)));
    emit stepped(current);
}
