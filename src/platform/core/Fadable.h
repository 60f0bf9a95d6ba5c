// Anything with an opacity a fade can drive (alpha groups, images, labels).
#pragma once

namespace tf {

class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
};

} // namespace tf
