#pragma once
// The agreement (licence) panel, owned by the main window.  The view keeps its
// controls to itself; the interface reads them only to wire them to their
// handlers.

#include <memory>

class Interface;
class QDialog;
namespace Rtf {
struct Document;
}

namespace Ui { class LicensePanel; }
class QWidget;

class LicenseView {
public:
    explicit LicenseView(QWidget *mainWindow);
    ~LicenseView();
    LicenseView(const LicenseView &) = delete;
    LicenseView &operator=(const LicenseView &) = delete;

    QDialog *window() const { return panel; }
    // The agreement's text, shown from its top.
    void showText(const Rtf::Document &text);
    // The text as the panel shows it, with its styles.
    Rtf::Document text() const;
    // The text's scroll bars as the appearance draws them.
    void showScrollThumbs();

private:
    friend class Interface;
    const Ui::LicensePanel &ui() const { return *form; }

    const std::unique_ptr<Ui::LicensePanel> form;
    QDialog *panel;
};
