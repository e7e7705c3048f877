#include "exercises/LineGenerator.h"

#include "text/Random.h"

#include <algorithm>

using LevelModel::TrainingSet;
using LevelModel::spaceKey;

LevelLineGenerator::LevelLineGenerator(RandomSource random)
    : random_(random ? std::move(random) : RandomSource(&Random::next))
{
}

uint32_t LevelLineGenerator::random()
{
    return uint32_t(random_());
}

int LevelLineGenerator::finger(int code) const
{
    const int key = code & ~LevelModel::shiftFlag;
    return key >= 0 && key < LevelModel::keyCount ? situation_.F[key] : 0;
}

void LevelLineGenerator::startLine(const Situation &situation)
{
    situation_ = situation;
    previousKey_ = spaceKey;
    keystrokeCount_ = 0;
    wordLength_ = 0;
    // Weights are capped per key, so their sum stays far inside 32 bits.
    mistakeWeightSum_ = 0;
    for (int k = 0; k < LevelModel::slotCount; ++k) {
        weights_[k] = std::clamp(situation.stati[k], int32_t(0), maxMistakeWeight);
        mistakeWeightSum_ += weights_[k];
    }
    mistakeInterval_ = 50;
    if (mistakeWeightSum_ > 0)
        mistakeInterval_ = std::max(1, int(30 / mistakeWeightSum_));
    keyCounter_ = 0;
}

int LevelLineGenerator::newKeyDraw(int j)
{
    const Level &newKeys = situation_.newKeys;
    if (situation_.theLevel == 0 || newKeys.isEmpty())
        return -1;
    const int levelInc = situation_.levelInc;
    const bool due = (levelInc == 0 && (j - 1) % 3 == 0) || (levelInc == 1 && (j - 1) % 5 == 0)
                     || (levelInc == 2 && (j - 1) % 7 == 0);
    if (!due)
        return -1;
    const int key = LevelModel::keystrokeCode(newKeys[random() % uint32_t(newKeys.size())]);
    return key != previousKey_ ? key : -1;
}

int LevelLineGenerator::mistakeDraw(int j)
{
    if (mistakeWeightSum_ <= 0 || j % mistakeInterval_ != 0)
        return -1;
    const int32_t t = int32_t(random() % uint32_t(mistakeWeightSum_)) + 1;
    int32_t sum = 0;
    int k = 0;
    for (; k < LevelModel::slotCount; ++k) {
        sum += weights_[k];
        if (sum >= t)
            break;
    }
    const bool shifted = k >= LevelModel::keyCount;
    const int key = shifted ? ((k - LevelModel::keyCount) | LevelModel::shiftFlag) : k;
    const int button = shifted ? k + (LevelModel::shiftedEntryOffset - LevelModel::keyCount) : k;
    if (!situation_.selectedButtons[button] || key == previousKey_)
        return -1;
    return key;
}

int LevelLineGenerator::uniformDraw(const TrainingSet &set)
{
    const int top = std::clamp(int(set.top), 1, int(TrainingSet::capacity));
    // Redrawing until the key differs from the previous one ends only when some
    // entry does differ; a set of nothing else (Space twice, say) gives key 0,
    // as a set of Space alone would.
    const bool anotherKey = std::any_of(set.select.begin(), set.select.begin() + top,
                                        [this](int16_t code) { return code != previousKey_; });
    if (!anotherKey)
        return 0;
    int key;
    do
        key = set.select[random() % uint32_t(top)];
    while (key == previousKey_);
    return key;
}

int LevelLineGenerator::nextKey(TrainingSet &set, const RejectsFirstKey &rejects)
{
    if (keystrokeCount_ >= uint32_t(maxKeys))
        return -1;
    int startRetries = 0;
    const int j = ++keyCounter_;
    int attempts = 0;
    for (;;) {
        ++attempts;
        set.addKeyZeroIfOnlySpace();
        int key;
        if (wordLength_ >= maxWordLength) {
            wordLength_ = 0;
            key = spaceKey;
        } else {
            key = newKeyDraw(j);
            if (key < 0)
                key = mistakeDraw(j);
            if (key < 0)
                key = uniformDraw(set);
            if (key == spaceKey) {
                wordLength_ = 0;
            } else if (attempts >= maxAttempts) {
                ++wordLength_;
            } else if (finger(key) * finger(previousKey_) > 0) {
                continue;   // same hand as the previous key: draw again
            } else {
                ++wordLength_;
            }
        }
        if (keystrokeCount_ == 0 && rejects && rejects(key)) {
            // No key is placed yet, so the word has not begun either.
            previousKey_ = spaceKey;
            wordLength_ = 0;
            if (++startRetries > maxStartRetries) {
                set.append(0);
                startRetries = 0;
            }
            continue;
        }
        previousKey_ = key;
        keys_[keystrokeCount_++] = int32_t(uint16_t(key));
        return key;
    }
}

int LevelLineGenerator::cutBack()
{
    int dropped = 0;
    if (keystrokeCount_ > 0) {
        --keystrokeCount_;
        ++dropped;
    }
    if (keystrokeCount_ > 0 && keys_[keystrokeCount_ - 1] == spaceKey) {
        --keystrokeCount_;
        ++dropped;
    }
    return dropped;
}

QList<int32_t> LevelLineGenerator::buildLine(TrainingSet &set, const Situation &situation,
                                             const AppendKey &append,
                                             const RejectsFirstKey &rejects)
{
    startLine(situation);
    for (;;) {
        const int key = nextKey(set, rejects);
        if (key < 0)
            break;
        const bool fits = append(key);
        if (keyCounter_ >= maxKeys || !fits)
            break;
    }
    cutBack();
    return line();
}

QList<int32_t> LevelLineGenerator::line() const
{
    return QList<int32_t>(keys_.begin(), keys_.begin() + keystrokeCount_);
}
