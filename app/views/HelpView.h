#pragma once
// The help panel, owned by the main window.  The view keeps its controls to
// itself; the interface reads them only to wire them to their handlers.

#include <memory>

class Interface;
class QDialog;
namespace Rtf {
struct Document;
}

namespace Ui { class HelpPanel; }
class QWidget;

class HelpView {
public:
    explicit HelpView(QWidget *mainWindow);
    ~HelpView();
    HelpView(const HelpView &) = delete;
    HelpView &operator=(const HelpView &) = delete;

    QDialog *window() const { return panel; }
    // A document, shown from its top.
    void showText(const Rtf::Document &text);
    // The document's scroll bars as the appearance draws them.
    void showScrollThumbs();

private:
    friend class Interface;
    const Ui::HelpPanel &ui() const { return *form; }

    const std::unique_ptr<Ui::HelpPanel> form;
    QDialog *panel;
};
