#include "exercises/TextMapping.h"

#include "keyboard/LayoutMap.h"

namespace TextMapping {

namespace {

constexpr int plainAndShiftSlots = 2 * LayoutMap::keyCount;       // 0..101
constexpr int optionSlotsEnd = 4 * LayoutMap::keyCount;           // 102..203

void addToSet(LevelModel::TrainingSet &set, int code)
{
    if (!set.contains(code))
        set.append(code);
}

// The first slot in [from, to) whose character is `c`, or −1.
int firstSlot(const LayoutMap &layout, int from, int to, char16_t c)
{
    for (int s = from; s < to; ++s)
        if (layout.letU[size_t(s)] == c)
            return s;
    return -1;
}

struct Composition {
    int deadSlot = -1;
    int baseSlot = -1;
};

// The first dead key in [from, to) showing one of `candidates` (slots in
// order, candidates in order within a slot) for which a plain or Shift key
// types `base`.
Composition findComposition(const LayoutMap &layout, int from, int to, const QList<char16_t> &candidates,
                            char16_t base)
{
    for (int s = from; s < to; ++s) {
        if (!layout.dead_keys[size_t(s)])
            continue;
        // Key code 0 without modifiers has no negative form of its own.
        if (s == 0)
            continue;
        for (char16_t candidate : candidates) {
            if (layout.letU[size_t(s)] != candidate)
                continue;
            const int t = firstSlot(layout, 0, plainAndShiftSlots, base);
            if (t >= 0)
                return {s, t};
        }
    }
    return {};
}

}

int codeOfSlot(int slot)
{
    const int k = LayoutMap::keyCount;
    if (slot < k)
        return slot;
    if (slot < 2 * k)
        return slot - k + shiftCode;
    if (slot < 3 * k)
        return slot - 2 * k + optionCode;
    return slot - 3 * k + shiftOptionCode;
}

char16_t straightened(char16_t c, bool resmart)
{
    if (!resmart)
        return c;
    if (c == 0x201C || c == 0x201D)
        return u'"';
    if (c == 0x2019)
        return u'\'';
    return c;
}

bool isBlank(char16_t c) { return c <= 0x20 || c == 0x2028 || c == 0x00A0; }

QList<char16_t> deadKeyCandidates(const QString &decomposition)
{
    if (decomposition.size() == 3 && decomposition.at(1).unicode() == 0x0308 && decomposition.at(2).unicode() == 0x0301)
        return {0x0385};
    if (decomposition.size() != 2)
        return {};
    switch (decomposition.at(1).unicode()) {
    case 0x0300: return {0x0060};
    case 0x0301: return {0x00B4, 0x0384};
    case 0x0302: return {0x005E, 0x02C6, 0x00C6};
    case 0x0303: return {0x007E, 0x02DC, 0x00DC};
    case 0x0304: return {0x2013, 0x0027};
    case 0x0308: return {0x00A8};
    case 0x030A: return {0x00B0};
    case 0x030C: return {0x02C7, 0x0027};
    case 0x0313: return {0x1FBD};
    case 0x0314: return {0x1FFE};
    case 0x0327: return {0x0027};
    case 0x0328: return {0x007E, 0x02DC, 0x00DC};
    case 0x0342: return {0x1FC0};
    case 0x0345: return {0x1FBE};
    default: return {};
    }
}

Keystrokes map(char16_t c, const LayoutMap &layout, bool resmart, Joker &joker, LevelModel::TrainingSet &set)
{
    c = straightened(c, resmart);
    Keystrokes k;

    if (isBlank(c)) {
        k.code = LevelModel::spaceKey;
        return k;
    }

    // A plain or Shift key that types it (a dead key showing it included).
    if (const int s = firstSlot(layout, 0, plainAndShiftSlots, c); s >= 0) {
        k.code = codeOfSlot(s);
        addToSet(set, k.code);
        return k;
    }

    const QString decomposition = QString(QChar(c)).normalized(QString::NormalizationForm_D);
    const QList<char16_t> candidates = deadKeyCandidates(decomposition);
    const char16_t base = decomposition.isEmpty() ? c : decomposition.at(0).unicode();

    // A dead key on a plain or Shift key, then the base letter.
    if (!candidates.isEmpty()) {
        const Composition found = findComposition(layout, 0, plainAndShiftSlots, candidates, base);
        if (found.deadSlot >= 0) {
            k.deadKey = codeOfSlot(found.deadSlot);
            k.code = codeOfSlot(found.baseSlot);
            k.shown = QString(QChar(c));
            addToSet(set, k.deadKey);
            addToSet(set, k.code);
            return k;
        }
    }

    // An Option key that types it.
    if (const int s = firstSlot(layout, plainAndShiftSlots, optionSlotsEnd, c); s >= 0) {
        k.code = codeOfSlot(s);
        return k;
    }

    // A dead key on an Option plane (not for the three-unit decomposition).
    if (decomposition.size() == 2 && !candidates.isEmpty()) {
        const Composition found = findComposition(layout, plainAndShiftSlots, optionSlotsEnd, candidates, base);
        if (found.deadSlot >= 0) {
            k.deadKey = codeOfSlot(found.deadSlot);
            k.code = codeOfSlot(found.baseSlot);
            k.shown = QString(QChar(c));
            addToSet(set, k.code);
            return k;
        }
    }

    // Lost: the joker key stands in.
    k.lost = true;
    if (!joker.joker) {
        int s = -1;
        for (char16_t question : {char16_t(0x003F), char16_t(0x061F), char16_t(0x002D)}) {
            s = firstSlot(layout, 0, plainAndShiftSlots, question);
            if (s >= 0)
                break;
        }
        joker.joker = true;
        joker.jokerK = s >= 0 ? codeOfSlot(s) : LevelModel::spaceKey;
        if (s >= 0)
            addToSet(set, joker.jokerK);
    }
    k.code = joker.jokerK;
    return k;
}

}
