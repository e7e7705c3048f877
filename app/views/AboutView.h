#pragma once
// The About window, a window of its own, owned by its view.  The view keeps
// its controls to itself; the interface reads them only to wire them to their
// handlers.

#include <QString>
#include <memory>

class AboutWindow;
class Interface;

namespace Ui { class AboutWindow; }
class QWidget;

class AboutView {
public:
    AboutView();
    ~AboutView();
    AboutView(const AboutView &) = delete;
    AboutView &operator=(const AboutView &) = delete;

    AboutWindow *window() const { return about; }
    // The program's version under its name.
    void showVersion(const QString &version);

private:
    friend class Interface;
    const Ui::AboutWindow &ui() const { return *form; }

    const std::unique_ptr<Ui::AboutWindow> form;
    AboutWindow *about;
};
