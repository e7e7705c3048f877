#pragma once
// The About window: can always take the keyboard focus.

#include <QWidget>

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);
};
