#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Placement of an interface element inside its parent: anchors are fractions
/// of the parent's rectangle (0 at the bottom-left), offsets are in units of
/// the 1080 x 1920 reference canvas.
class RectTransform : public Cloneable<RectTransform>
{
public:
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};
    /// Where above 0: the most the rectangle may measure that way; a larger
    /// one is cut to it about its centre (a panel that keeps its size where
    /// there is room and narrows with a narrower safe area).
    Vector2 maxSize{0, 0};

    /// Where this rectangle lies inside `parent`: anchors as fractions of it, offsets in canvas units.
    Rect Place(const Rect& parent) const
    {
        float x0 = parent.x + anchorMin.x * parent.width + offsetMin.x;
        float y0 = parent.y + anchorMin.y * parent.height + offsetMin.y;
        float x1 = parent.x + anchorMax.x * parent.width + offsetMax.x;
        float y1 = parent.y + anchorMax.y * parent.height + offsetMax.y;
        if (maxSize.x > 0 && x1 - x0 > maxSize.x) {
            x0 += (x1 - x0 - maxSize.x) / 2;
            x1 = x0 + maxSize.x;
        }
        if (maxSize.y > 0 && y1 - y0 > maxSize.y) {
            y0 += (y1 - y0 - maxSize.y) / 2;
            y1 = y0 + maxSize.y;
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    /// Anchors both corners at one point with a fixed size around it.
    static RectTransform At(Vector2 anchor, Vector2 size)
    {
        RectTransform r;
        r.anchorMin = r.anchorMax = anchor;
        r.offsetMin = {-size.x / 2, -size.y / 2};
        r.offsetMax = {size.x / 2, size.y / 2};
        return r;
    }

    /// Centred across the parent at height `y` (a fraction): `size` where the
    /// parent has room, else as wide as the parent less `margin` on either side.
    static RectTransform Across(float y, Vector2 size, float margin)
    {
        RectTransform r = At({0.5f, y}, {0, size.y});
        r.anchorMin.x = 0;
        r.anchorMax.x = 1;
        r.offsetMin.x = margin;
        r.offsetMax.x = -margin;
        r.maxSize.x = size.x;
        return r;
    }
};

enum class TextAlign
{
    Center,
    Left,
    Right
};

class Text : public Cloneable<Text>
{
public:
    Text() = default;
    explicit Text(std::string t, float size = 48) : text(std::move(t)), fontSize(size) {}

    void SetText(std::string t) { text = std::move(t); }

    /// What the player sees: the text, in capitals when `capitals` is set, a
    /// number set apart from the word before it when `numberApart` is set.
    std::string Shown() const;

    std::string text;
    float fontSize = 48; ///< in reference-canvas units
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    /// Drawn in capitals, so that a message matches the captions around it;
    /// the text itself keeps its case.
    bool capitals = false;
    /// Drawn with a space between a word and the number right after it, so
    /// that "LEVEL3" weighs the same as "LEVEL 3" beside it; the text keeps its form.
    bool numberApart = false;
    /// Kept on one line: a text wider than its box is drawn smaller, never broken in two.
    bool oneLine = false;
};

/// Capital letters for the Latin-1 and Cyrillic letters the game's languages
/// use; every other character (digits, CJK, Arabic) is kept.
std::string ToCapitals(std::string_view utf8);

/// A press counts when the button's object is active and `interactable` is set.
/// A button answers one press a frame: two fingers on it, or a doubled scripted
/// press, act once.
class Button : public Cloneable<Button>
{
public:
    /// Runs `onClick` when the button is interactable and has not answered a
    /// press in this frame yet; true when it ran.
    bool Press();
    /// A finger lifted on the button while it is shown but not interactable:
    /// runs `onRefused` (a locked control saying so), once a frame like a press.
    void Refuse();

    bool interactable = true;
    std::function<void()> onClick;
    std::function<void()> onRefused;
    Color color{0.2f, 0.4f, 0.8f, 1};

private:
    long pressedAfter_ = -1; ///< the frame count when it last answered a press
};

/// Horizontal slider: a value inside a range. Changing the range clamps the value.
class Slider : public Cloneable<Slider>
{
public:
    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetValue(float v);
    void SetRange(float lo, float hi);

private:
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
};

/// Bar gauge with a maximum and a current value.
class Gauge : public Cloneable<Gauge>
{
public:
    float maxValue = 1;
    float value = 1;
    Color color{0.9f, 0.2f, 0.2f, 1};
    float Fraction() const { return maxValue > 0 ? value / maxValue : 0; }
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle>
{
public:
    bool isOn() const { return on_; }
    /// Turning one toggle on turns the others of its group off.
    void SetIsOn(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_; }
    std::function<void(bool)> onValueChanged;
    /// The mark is drawn at the right end instead of the left (a right-to-left layout).
    bool markOnRight = false;

private:
    bool on_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Cloneable<ToggleGroup>
{
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup&) : Cloneable<ToggleGroup>() {}
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

/// A view that scrolls its first child (the content) vertically and clips
/// what lies outside it. The front end moves `offset` by drag, fling and wheel.
class ScrollRect : public Cloneable<ScrollRect>
{
public:
    float offset = 0;        ///< canvas units the content is moved up from its top position
    float contentHeight = 0; ///< the content's height, canvas units
    float velocity = 0;      ///< a fling's speed, canvas units per second
    /// The furthest the content scrolls inside a view of this height.
    float MaxOffset(float viewHeight) const { return contentHeight > viewHeight ? contentHeight - viewHeight : 0; }
};

class Image : public Cloneable<Image>
{
public:
    Color color{1, 1, 1, 1};
    std::string sprite;        ///< what the front end draws; empty for a plain panel
    bool raycastTarget = true; ///< false: a finger passes through to what lies under it
    /// A plain panel drawn in a frame with depth, its colour the face's.
    bool framed = false;
    /// A band recessed into a framed face, as fractions of its height from the foot; none when equal.
    float wellBottom = 0, wellTop = 0;
};

/// One fired animation trigger, kept so the front end can play it and tests can see it.
struct TriggerEvent
{
    std::string name;
    double time; ///< unscaled time of the firing
    long frame;
};

/// Animation controller: triggers are set and reset by name.
class Animator : public Cloneable<Animator>
{
public:
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsSet(std::string_view name) const;
    int TimesFired(std::string_view name) const;
    const std::vector<TriggerEvent>& history() const { return history_; }
    /// The most recent trigger fired, or empty.
    std::string_view Last() const { return history_.empty() ? std::string_view{} : history_.back().name; }

private:
    std::vector<std::string> set_;
    std::vector<TriggerEvent> history_; ///< the most recent firings
    std::map<std::string, int, std::less<>> fired_;
};

/// A texture by name; the front end generates the picture behind each name.
struct Texture
{
    std::string name;
    bool operator==(const Texture&) const = default;
};

/// How a world object is drawn: a model kind, a colour and its material's main texture.
class Renderer : public Cloneable<Renderer>
{
public:
    Renderer() = default;
    Renderer(std::string model_, Color color_) : model(std::move(model_)), color(color_) {}

    std::string model; ///< "block", "ball", "paddle", "boss1" ...
    Color color{1, 1, 1, 1};
    Texture mainTexture;   ///< the material's main texture
    Vector3 size{1, 1, 1}; ///< model size in local units, multiplied by the transform's scale
};
