#pragma once
// A one-line field that shows a StyledText: each run in its own font and
// colours, on a transparent background, without border, not editable.  The
// typing line's two fields are of this kind, since a plain label cannot show
// the runs of the exercise line.
//
// The field keeps its text laid out (shaped) for as long as the characters
// and their fonts stay the same: a keystroke only changes colours, so it only
// re-colours, and only the characters whose colours changed are redrawn.
// The text is drawn as laid out, whatever its colours: a character and the
// combining marks on it (a grapheme cluster) are drawn together, each glyph
// in the colour of the character it stands for (a letter typed and its point
// to type show both states), and a glyph that stands for characters of
// different colours (a ligature such as "fi") is drawn in each colour over
// its characters' stretch.  A mark standing on a blank (a Thai tone mark
// being typed on a space of its own) is lowered into the field where the
// font would put it above the field's top.  Underlined characters get the
// font's underline in their own colour.
//
// The text keeps a margin from the field's edges, and at the edge it is
// aligned to its ink stays inside that margin too where a glyph reaches past
// its advance (a point beside its letter, a hook left of its letter).

#include <QGlyphRun>
#include <QHash>
#include <QWidget>
#include <memory>

#include "text/StyledText.h"

class QPainter;
class QTextLayout;
class QTextLine;

class StyledTextField : public QWidget {
    Q_OBJECT
public:
    explicit StyledTextField(QWidget *parent = nullptr);
    ~StyledTextField() override;

    const StyledText &styledText() const { return shown; }
    void setStyledText(const StyledText &text);
    // The characters shown, without their styles.
    QString text() const { return shown.text; }
    void clear();

    // Left aligned unless told otherwise (right-to-left layouts align right).
    bool isRightAligned() const { return rightAligned; }
    void setRightAligned(bool on);

    // Pixels kept free between the text and the field's left and right
    // edges; 0 unless told otherwise.
    int textMargin() const { return margin; }
    void setTextMargin(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The laid-out text, made again only when the characters, their fonts or
    // the field's font changed.
    QTextLayout &layout();
    // Where the layout is drawn in the field.
    QPointF origin();
    // The grapheme clusters of the layout: the start and the end of the
    // cluster of each character, and whether a cluster shares a glyph with
    // the one before it (a ligature over both).  Made with the layout.
    void findClusters();
    // The part of the field that characters [from, to) cover.
    QRect area(int from, int to);
    // The layout's glyphs of characters [from, to), kept with the layout: the
    // slide of a line and every keystroke draw the same stretches again.
    QList<QGlyphRun> glyphRuns(int from, int to);

    // The colour of character `k`: its own, else the field's text colour.
    QColor inkAt(int k) const;
    // Whether the characters of the cluster starting at `k` differ in colour
    // (a letter typed, its point to type).
    bool mixedColours(int k) const;
    // The colour the cluster starting at `k` is drawn in when its characters
    // have one colour.
    QColor clusterColour(int k) const;
    // Whether the cluster at `k` holds a mark standing on a blank (one being
    // typed on a space of its own).  Such a mark has no letter to sit on, and
    // a font may then put it as high as over an upper vowel, above the field:
    // it is drawn on its own, lowered into the field.
    bool markOnBlank(int k) const;

    // The field's layers, each of the line laid out at `at`: the runs'
    // backgrounds, the characters over them, the underlines over those.
    void paintBackgrounds(QPainter &painter, const QTextLine &line, QPointF at);
    // A cluster whose characters have one colour is drawn in it, with its
    // neighbours of that colour; one whose characters differ is drawn on its
    // own, each glyph in the colour of its character.
    void paintCharacters(QPainter &painter, const QTextLine &line, QPointF at);
    // The glyphs of characters [from, to): in `colour`, or each in the colour
    // of its character where the characters' colours differ (`several`).
    void paintStretch(QPainter &painter, int from, int to, const QColor &colour, bool several, QPointF at);
    // How far the glyphs of `runs`, drawn at `at`, are moved down so that
    // their ink starts inside the field.
    qreal lowering(const QList<QGlyphRun> &runs, QPointF at) const;
    // Each glyph of `runs`, the glyphs of characters [from, to), drawn at
    // `origin` in the colour of the character it stands for.
    void paintGlyphsInTheirColours(QPainter &painter, const QList<QGlyphRun> &runs, int from, int to, QPointF origin);
    // Underlines, in the colour of their characters, where the font puts its
    // underline.
    void paintUnderlines(QPainter &painter, const QTextLine &line, QPointF at);

    StyledText shown;
    bool rightAligned = false;
    int margin = 0;
    std::unique_ptr<QTextLayout> laidOut;
    qreal inkLeft = 0, inkRight = 0;          // the ink's reach, from the layout's start, made with the layout
    QList<StyledText::Run> laidOutFonts;      // the runs' fonts the layout was made with
    QList<int> clusterStart, clusterEnd;      // per character
    QList<bool> ligatureEdge;                 // per character: a cluster starting here shares a glyph with the one before
    QHash<quint64, QList<QGlyphRun>> laidOutRuns;   // glyphRuns() of the layout, by stretch
};
