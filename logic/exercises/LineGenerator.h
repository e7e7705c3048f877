#pragma once
// The level-mode line generator: draws the keystrokes of an exercise line from
// the training set, favouring the keys new at the level and the keys the user
// mistypes, alternating the hands and putting a Space after at most seven keys.
//
// It knows nothing of fonts: the caller renders each drawn key and tells the
// generator whether the line still fits (buildLine), or drives the key loop
// itself (startLine, nextKey, cutBack).  Random numbers come from an injectable
// source, the process's Random::next by default.

#include "exercises/LevelModel.h"

#include <QList>

#include <array>
#include <cstdint>
#include <functional>

class LevelLineGenerator {
public:
    // A number in 0 .. 2^31 − 1 per call.
    using RandomSource = std::function<int32_t()>;
    // The finger of each key code 0..50: positive left hand, negative right
    // hand, 0 for Space, Return, Tab and keys typed by no finger.
    using FingerTable = std::array<int, LevelModel::keyCount>;
    // Answers whether a key's character has no width of its own (a combining
    // mark); such a key cannot start a line.  Pass none when no key is refused.
    using RejectsFirstKey = std::function<bool(int code)>;
    // Appends the key's character to the caller's line and answers whether the
    // line is still narrower than its limit.
    using AppendKey = std::function<bool(int code)>;

    static constexpr int maxKeys = 150;             // size of `keys`
    static constexpr int maxWordLength = 7;         // keys between two Spaces
    static constexpr int maxAttempts = 100;         // hand alternation waived from here
    static constexpr int maxStartRetries = 100;     // refused first keys before key 0 joins
    static constexpr int32_t maxMistakeWeight = 1000;  // a key's weight counts at most this

    // What a line is drawn for, besides the training set.
    struct Situation {
        int theLevel = 0;       // 0 = "OFF": no new-key draw
        int levelInc = 0;       // lines finished at the level: 0, 1, 2 favour new keys
        Level newKeys;          // increments[theLevel], level entries
        std::array<int32_t, LevelModel::slotCount> stati{};   // mistake weights
        LevelModel::Buttons selectedButtons{};  // lit customisation buttons
        FingerTable F{};
    };

    explicit LevelLineGenerator(RandomSource random = {});

    // Line start: previous key Space, no keys, word length 0, key counter 0;
    // the mistake weight sum and interval are taken from the situation.
    void startLine(const Situation &situation);
    // Draws the key for the next position, places it (`keys`, `keystrokeCount`) and makes
    // it the previous key.  A key refused by `rejects` as the line's first key
    // is drawn again; after every 101 refusals key 0 joins the training set.
    // Returns −1 (nothing placed) when `keys` is full.
    int nextKey(LevelModel::TrainingSet &set, const RejectsFirstKey &rejects = {});
    // After the key that made the line too wide (or the 150th key): drops that
    // key, and a Space then ending the line.  Returns the number of keys dropped.
    int cutBack();

    // The whole key loop: start, draw and append keys while fewer than 150 were
    // drawn and the line fits, cut back.  Returns the kept keystroke codes.
    QList<int32_t> buildLine(LevelModel::TrainingSet &set, const Situation &situation,
                             const AppendKey &append, const RejectsFirstKey &rejects = {});

    const std::array<int32_t, maxKeys> &keys() const { return keys_; }
    uint32_t keystrokeCount() const { return keystrokeCount_; }
    QList<int32_t> line() const;
    int keyCounter() const { return keyCounter_; }
    int previousKey() const { return previousKey_; }
    int32_t mistakeWeightSum() const { return mistakeWeightSum_; }
    int mistakeInterval() const { return mistakeInterval_; }

private:
    uint32_t random();
    int finger(int code) const;
    int newKeyDraw(int j);
    int mistakeDraw(int j);
    int uniformDraw(const LevelModel::TrainingSet &set);

    RandomSource random_;
    Situation situation_;
    std::array<int32_t, LevelModel::slotCount> weights_{};
    std::array<int32_t, maxKeys> keys_{};
    uint32_t keystrokeCount_ = 0;
    int keyCounter_ = 0;
    int previousKey_ = LevelModel::spaceKey;
    int wordLength_ = 0;
    int32_t mistakeWeightSum_ = 0;
    int mistakeInterval_ = 50;
};
