#pragma once
// The source-text strip of the main window: the view that shows an imported
// text below the typing area, its row of labels and apply button, and the
// button with its title that shows and hides it.  The main window's view
// owns it and hands it out (`MainWindowView::sourceStrip`).

#include <QString>
#include <optional>

class MainWindow;
namespace Ui { class MainWindow; }

class SourceTextStrip {
public:
    SourceTextStrip(Ui::MainWindow &form, MainWindow *window) : form(&form), mainWindow(window) {}

    // The strip below the typing area: the source-text view, the two green
    // labels and the apply button beside them.  Set up once: the view's tip,
    // font and the controls it speaks to; the apply button takes no focus and
    // rests until the view has it.
    void setUpSourceText();

    // The view and its row of labels and apply button appear or go together.
    void setSourceTextShown(bool shown);

    // The view `width` wide from `left`, from `top` down to above the row of
    // labels and apply button at the height `row`.
    void placeSourceText(int left, int top, int width, int row);

    // The source-text button and its title: shown while a text line is typed.
    bool sourceTextButtonShown() const;

    // The button and its title go, and the menu item rests unchecked.
    void withdrawSourceTextButton();

    // After a busy spell: a shown button and the menu item act again, the
    // item checked while the source text is shown.
    void restoreSourceTextButton();

    // The source-text view's scroll bars as the appearance draws them.
    void showSourceTextScrollThumbs();

    // The button that shows and hides the source text, with its title:
    // offered to show it (a text line), withdrawn (a level line), or titled to
    // hide it and pressed when the text is not shown yet (its handler shows it).
    void offerSourceTextButton();
    void hideSourceTextButton();
    void pressSourceTextButtonToShow();

    // The source-text view shows a text (shared, not copied), from its top;
    // the string it shows, as it was given (the same buffer); and the text as
    // it shows it (every line end as LF, a no-break space as a blank).
    void showSourceText(const QString &text);
    const QString &sourceText() const;
    QString sourceTextAsShown() const;

    // Whether the source-text view is on screen (see setSourceTextShown).
    bool sourceTextShown() const;

    // The line being typed selected in the source text and in sight; a
    // stretch [start, end) of the text selected and in sight; the cursor
    // scrolled into sight.
    void selectSourceTextLine();
    void selectSourceTextRange(int start, int end);
    void scrollSourceTextToCursor();

    // Where the passage marked in the source text begins; nothing when none is.
    std::optional<int> markedSourceTextStart() const;

    // The source-text view takes the keys.
    void focusSourceText();

    // The title beside the source-text button: "Hide source text" in blue
    // while the panel is open, "Show source text" in dark green while it is
    // closed.
    void showSourceTitle(bool panelOpen);

    // The source-text button's pressed state, and whether it acts.
    void markSourceButton(bool pressed);
    void setSourceButtonEnabled(bool enabled);

    // The source text starts closed: the view, its row and its button and title hidden.
    void closeSourceTextAtStart();

private:
    Ui::MainWindow *form;
    MainWindow *mainWindow;
};
