/*
 * Models sizes and weights as small immutable objects held by shared pointers to const, so many
 * text styles can share one. A style calls orInherit() on its own value with the parent's, going
 * down the tree, and the result is the value to pass further down. Conversion to a plain number or
 * weight comes last and works at any stage, with defaults standing in for what is still
 * unresolved.
 */
#pragma once
// Font sizes and font weights of the document model, with their inheritance (absolute, relative,
// bolder / lighter) and their conversion to the values the render graph uses.
#include "svg/si_types.h"

#include <memory>

class SvgFontSize;
class SvgFontWeight;
using SvgFontSizePtr = std::shared_ptr<const SvgFontSize>;
using SvgFontWeightPtr = std::shared_ptr<const SvgFontWeight>;

class SvgFontSize {
public:
    // A relativeDeferred size is a relative one that has met a parent, even if that parent is
    // itself unresolved.
    enum class Kind { inherit, absolute, relative, relativeDeferred };
    virtual ~SvgFontSize() = default;
    virtual Kind kind() const = 0;
    // The size that applies below a parent of size `parent` (self may be returned).
    virtual SvgFontSizePtr orInherit(const SvgFontSizePtr& self, const SvgFontSizePtr& parent) const = 0;
    // The size in pixels: inherit or an unresolved relative size count as 12.
    virtual double toSize() const = 0;
};

class SvgFontSizeInherit final : public SvgFontSize {
public:
    // One shared object serves every use, since inherit carries no data.
    static const SvgFontSizePtr& instance();
    Kind kind() const override { return Kind::inherit; }
    SvgFontSizePtr orInherit(const SvgFontSizePtr& self, const SvgFontSizePtr& parent) const override;
    double toSize() const override { return 12; }
};

// Ends a chain: whatever the parent is, orInherit() hands back `self`, so no new object is made.
class SvgFontSizeAbsolute final : public SvgFontSize {
public:
    explicit SvgFontSizeAbsolute(double size) : size(size) {}
    Kind kind() const override { return Kind::absolute; }
    SvgFontSizePtr orInherit(const SvgFontSizePtr& self, const SvgFontSizePtr& parent) const override;
    double toSize() const override { return size; }
    const double size;
};

// A bare factor that has not met a parent yet. Its toSize() ignores the factor, and orInherit()
// turns it into a deferred size that applies it.
class SvgFontSizeRelative final : public SvgFontSize {
public:
    explicit SvgFontSizeRelative(double factor) : factor(factor) {}
    Kind kind() const override { return Kind::relative; }
    SvgFontSizePtr orInherit(const SvgFontSizePtr& self, const SvgFontSizePtr& parent) const override;
    double toSize() const override { return 12; }
    const double factor;
};

// A factor applied to another size, which may be deferred in turn, so nested relative sizes
// multiply.
class SvgFontSizeRelativeDeferred final : public SvgFontSize {
public:
    SvgFontSizeRelativeDeferred(double factor, SvgFontSizePtr inner)
        : factor(factor), inner(std::move(inner)) {}
    Kind kind() const override { return Kind::relativeDeferred; }
    SvgFontSizePtr orInherit(const SvgFontSizePtr& self, const SvgFontSizePtr& parent) const override;
    // Factor 1.5 around an absolute 20 gives 30; around inherit it gives 18, as inherit counts as
    // 12.
    double toSize() const override { return factor * inner->toSize(); }
    const double factor;
    // Must not be null, because toSize() and orInherit() both go through it.
    const SvgFontSizePtr inner;
};

class SvgFontWeight {
public:
    enum class Kind { inherit, absolute, bolder, lighter, delta };
    virtual ~SvgFontWeight() = default;
    virtual Kind kind() const = 0;
    // Call it as weight->orInherit(weight, parent): `self` has to be the pointer that owns this
    // object, because an absolute weight returns it as the result.
    virtual SvgFontWeightPtr orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr& parent) const = 0;
    // Inherit counts as w400; deltas step through w100..w900 and stop at either end.
    virtual SIFontWeight toSIFontWeight() const = 0;
};

class SvgFontWeightInherit final : public SvgFontWeight {
public:
    static const SvgFontWeightPtr& instance();
    Kind kind() const override { return Kind::inherit; }
    SvgFontWeightPtr orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr& parent) const override;
    SIFontWeight toSIFontWeight() const override { return SIFontWeight::w400; }
};

class SvgFontWeightAbsolute final : public SvgFontWeight {
public:
    explicit SvgFontWeightAbsolute(SIFontWeight weight) : weight(weight) {}
    Kind kind() const override { return Kind::absolute; }
    SvgFontWeightPtr orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr& parent) const override;
    SIFontWeight toSIFontWeight() const override { return weight; }
    const SIFontWeight weight;
};

// Becomes a delta of +1 once it meets a parent; until then it converts as one step above w400.
class SvgFontWeightBolder final : public SvgFontWeight {
public:
    static const SvgFontWeightPtr& instance();
    Kind kind() const override { return Kind::bolder; }
    SvgFontWeightPtr orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr& parent) const override;
    SIFontWeight toSIFontWeight() const override;
};

// The counterpart with a delta of -1, one step below w400 while unresolved.
class SvgFontWeightLighter final : public SvgFontWeight {
public:
    static const SvgFontWeightPtr& instance();
    Kind kind() const override { return Kind::lighter; }
    SvgFontWeightPtr orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr& parent) const override;
    SIFontWeight toSIFontWeight() const override;
};

// A number of steps from another weight. The steps are kept rather than applied at once, so the
// innermost weight can still be replaced by a later parent.
class SvgFontWeightDelta final : public SvgFontWeight {
public:
    SvgFontWeightDelta(int steps, SvgFontWeightPtr inner) : steps(steps), inner(std::move(inner)) {}
    Kind kind() const override { return Kind::delta; }
    SvgFontWeightPtr orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr& parent) const override;
    SIFontWeight toSIFontWeight() const override;
    // Positive is bolder, negative is lighter.
    const int steps;
    // Must not be null; the steps count from whatever this converts to.
    const SvgFontWeightPtr inner;
};
