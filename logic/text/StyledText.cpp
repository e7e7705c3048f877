#include "text/StyledText.h"

#include <algorithm>

void StyledText::append(const QString &more, const TextStyle &style)
{
    const int start = length();
    text += more;
    setStyle(start, int(more.size()), style);
}

void StyledText::append(const StyledText &more)
{
    const int offset = length();
    text += more.text;
    QList<Run> added = more.runs;
    std::sort(added.begin(), added.end(), [](const Run &a, const Run &b) { return a.start < b.start; });
    int at = 0;   // runs of `more` never overlap; a stray one is cut where the previous ended
    for (const Run &r : std::as_const(added)) {
        const int start = std::clamp(r.start, at, int(more.text.size()));
        const int end = std::clamp(r.start + r.length, start, int(more.text.size()));
        if (end == start)
            continue;
        at = end;
        if (!runs.isEmpty() && runs.last().start + runs.last().length == offset + start && runs.last().style == r.style)
            runs.last().length += end - start;
        else
            runs.append({offset + start, end - start, r.style});
    }
    for (const Attachment &a : more.attachments)
        attachments.append({a.position + offset, a.image, a.size});
}

void StyledText::appendImage(const QImage &image, const QSizeF &size)
{
    attachments.append({length(), image, size});
    text += QChar(objectReplacement);
}

const StyledText::Attachment *StyledText::attachmentAt(int position) const
{
    for (const Attachment &a : attachments)
        if (a.position == position)
            return &a;
    return nullptr;
}

void StyledText::setStyle(int start, int len, const TextStyle &style)
{
    start = std::clamp(start, 0, length());
    const int end = std::clamp(start + len, start, length());
    if (end == start)
        return;
    // Past every run, as a text being appended to is: the new run follows
    // the last one, joined to it when it has the same style.
    if (runs.isEmpty() || runs.last().start + runs.last().length <= start) {
        if (!runs.isEmpty() && runs.last().start + runs.last().length == start && runs.last().style == style)
            runs.last().length += end - start;
        else
            runs.append({start, end - start, style});
        return;
    }
    // The runs are sorted and never overlap, so their ends grow too: the runs
    // ending at or before `start` stay as they are, and a text built by
    // appending touches only its last few runs.
    const auto firstTouched = std::partition_point(runs.begin(), runs.end(),
                                                   [start](const Run &r) { return r.start + r.length <= start; });
    const qsizetype kept = firstTouched - runs.begin();
    QList<Run> result;
    for (qsizetype k = kept; k < runs.size(); ++k) {
        const Run &r = runs[k];
        const int rEnd = r.start + r.length;
        if (r.start >= end) {
            result.append(r);
            continue;
        }
        if (r.start < start)
            result.append({r.start, start - r.start, r.style});
        if (rEnd > end)
            result.append({end, rEnd - end, r.style});
    }
    result.append({start, end - start, style});
    std::sort(result.begin(), result.end(), [](const Run &a, const Run &b) { return a.start < b.start; });
    // Join neighbours of equal style, the last kept run included.
    runs.resize(kept);
    for (const Run &r : result) {
        if (!runs.isEmpty() && runs.last().start + runs.last().length == r.start && runs.last().style == r.style)
            runs.last().length += r.length;
        else
            runs.append(r);
    }
}

TextStyle StyledText::styleAt(int index) const
{
    for (const Run &r : runs)
        if (index >= r.start && index < r.start + r.length)
            return r.style;
    return {};
}
