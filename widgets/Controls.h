#pragma once
// Qt stand-ins for the controls the program's operations speak of:
// - a pop-up is a QComboBox whose items carry their tag (PopUp);
// - a matrix is a QButtonGroup whose ids are the cells' tags (Matrix);
// - a colour well is a small button that, while active, takes the colour of
//   the one shared colour panel (ColorWell; the panel is ColorPanel's);
// - a stepper is a pair of arrow buttons over an integer value (Stepper).

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "text/Values.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QToolButton;

namespace PopUp {
constexpr int TagRole = Qt::UserRole + 1;
// Gives the items the tags of a "tags" property ("0,1,2") or their indices.
void takeTagsFromProperty(QComboBox *popUp);
int tagOfItem(const QComboBox *popUp, int index);
int indexOfItemWithTag(const QComboBox *popUp, int tag);   // -1 when none
int selectedTag(const QComboBox *popUp);                   // -1 when nothing is selected
// Selects the item with `tag`; with no such item nothing is selected (index -1).
void selectItemWithTag(QComboBox *popUp, int tag);
void setItemEnabled(QComboBox *popUp, int index, bool enabled);
bool isItemEnabled(const QComboBox *popUp, int index);
void addItem(QComboBox *popUp, const QString &title, int tag);
}

// A window, panel or field takes `color` as its background and is redrawn.
void paintBackground(QWidget *widget, const QColor &color);

namespace Matrix {
int selectedTag(const QButtonGroup *matrix);   // -1 when no cell is selected
void selectCellWithTag(QButtonGroup *matrix, int tag);
void setEnabled(QButtonGroup *matrix, bool enabled);
bool isEnabled(const QButtonGroup *matrix);
}

class ColorWell : public QPushButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);

    QColor color() const { return wellColor; }
    void setColor(const QColor &color);
    bool isActive() const { return active; }
    // Makes this the well that the colour panel feeds (deactivating any other)
    // and shows the panel with the well's colour.
    void activate();
    void deactivate();
    static ColorWell *activeWell();

signals:
    void colorChanged(const QColor &color);
    // The well became the one the colour panel feeds; the panel is shown
    // right after.
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor wellColor = Qt::white;
    bool active = false;
};

class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(QWidget *parent = nullptr);

    int value() const { return current; }
    void setValue(int value);
    double increment() const { return step; }
    void setIncrement(double increment) { step = increment; }
    void setRange(int minimum, int maximum);
    int minimum() const { return low; }
    int maximum() const { return high; }

signals:
    // The user stepped up or down (not sent by setValue).
    void stepped(int value);

private:
    void stepBy(int direction);
    QToolButton *up = nullptr;
    QToolButton *down = nullptr;
    int current = 0, low = 0, high = 300;
    double step = 1;
};
