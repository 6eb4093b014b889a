#pragma once
// Affine / MutableAffine: the 2-D affine transform of the SVG engine (a 3x3 matrix whose last
// row is always 0 0 1), with composition, point mapping, the canvas form and hashing.
#include <QPointF>
#include <QString>
#include <QTransform>

#include <array>
#include <cstddef>

class Affine {
public:
    Affine() = default;  // identity

    double get(int row, int column) const;  // throws std::out_of_range "Index out of range"
    double determinant() const;
    bool isIdentity() const;
    QPointF transformed(QPointF point) const;
    // Column-major 4x4 matrix, the form a canvas accepts.
    std::array<double, 16> forCanvas() const;
    QTransform toQTransform() const;
    class MutableAffine mutableCopy() const;
    QString toString() const;
    std::size_t hash() const;

    friend bool operator==(const Affine& a, const Affine& b);

protected:
    friend class MutableAffine;
    // Rows 0 and 1 of the matrix; row 2 is implied.
    double m00 = 1, m01 = 0, m02 = 0;
    double m10 = 0, m11 = 1, m12 = 0;
};

class MutableAffine : public Affine {
public:
    MutableAffine() = default;
    static MutableAffine identity() { return {}; }
    static MutableAffine translation(double tx, double ty);
    static MutableAffine scale(double sx, double sy);
    static MutableAffine rotation(double radians);
    static MutableAffine cssTransform(double a, double b, double c, double d, double e, double f);

    // Row 2 may only be set to its fixed values; indices outside 0..2 throw "Index out of range".
    void set(int row, int column, double value);
    // this <- this x other
    MutableAffine& multiplyBy(const Affine& other);
};

struct AffineHash {
    std::size_t operator()(const Affine& a) const { return a.hash(); }
};

