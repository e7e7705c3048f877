#pragma once
// The main window.  Closing it asks the application to terminate.

#include <QMainWindow>

class MyParentWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MyParentWindow(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};
