/*
 * Computes with six stored numbers, two rows of three, and supplies the constant third row
 * wherever a full matrix is asked for. The factories start from the identity and overwrite the
 * cells they need; multiplyBy then chains the results, the right-hand operand acting on a point
 * first. Equality and hashing use the exact values of the same six cells, so the two must change
 * together.
 */
#include "svg/affine.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {
void checkIndex(int row, int column)
{
    if (row < 0 || row > 2 || column < 0 || column > 2)
        throw std::out_of_range("Index out of range");
}

void combine(std::size_t& seed, double v)
{
    // +0.0 and -0.0 compare equal, so they must hash equally too.
    const std::size_t h = std::hash<double>{}(v == 0 ? 0.0 : v);
    // The running seed enters each step, so the order of the values matters and not just their
    // set.
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
}  // namespace

double Affine::get(int row, int column) const
{
    checkIndex(row, column);
    if (row == 2)
        return column == 2 ? 1 : 0;
    const double rows[2][3] = {{m00, m01, m02}, {m10, m11, m12}};
    return rows[row][column];
}

double Affine::determinant() const { return m00 * m11 - m01 * m10; }

bool Affine::isIdentity() const
{
    // The comparison is exact: a rotation by 2 * pi leaves a tiny sine and is not an identity.
    return m00 == 1 && m01 == 0 && m02 == 0 && m10 == 0 && m11 == 1 && m12 == 0;
}

QPointF Affine::transformed(QPointF p) const
{
    return {m00 * p.x() + m01 * p.y() + m02, m10 * p.x() + m11 * p.y() + m12};
}

std::array<double, 16> Affine::forCanvas() const
{
    // Written column by column, so the translation lands at indexes 12 and 13; the third axis
    // passes through unchanged.
    return {m00, m10, 0, 0, m01, m11, 0, 0, 0, 0, 1, 0, m02, m12, 0, 1};
}

// QTransform multiplies row vectors, the transpose of the layout here, hence m10 before m01.
QTransform Affine::toQTransform() const { return QTransform(m00, m10, m01, m11, m02, m12); }

MutableAffine Affine::mutableCopy() const
{
    MutableAffine copy;
    // Assigning through the base is enough because MutableAffine adds no fields of its own.
    static_cast<Affine&>(copy) = *this;
    return copy;
}

QString Affine::toString() const
{
    QString s = QStringLiteral("Affine:");
    for (int r = 0; r < 3; ++r) {
        s += QLatin1Char('\n');
        for (int c = 0; c < 3; ++c)
            s += QLatin1Char('\t') + QString::number(get(r, c));
    }
    return s;
}

std::size_t Affine::hash() const
{
    std::size_t seed = 0;
    for (double v : {m00, m01, m02, m10, m11, m12})
        combine(seed, v);
    return seed;
}

bool operator==(const Affine& a, const Affine& b)
{
    return a.m00 == b.m00 && a.m01 == b.m01 && a.m02 == b.m02 && a.m10 == b.m10 && a.m11 == b.m11
        && a.m12 == b.m12;
}

MutableAffine MutableAffine::translation(double tx, double ty)
{
    MutableAffine a;
    a.m02 = tx;
    a.m12 = ty;
    return a;
}

MutableAffine MutableAffine::scale(double sx, double sy)
{
    MutableAffine a;
    a.m00 = sx;
    a.m11 = sy;
    return a;
}

MutableAffine MutableAffine::rotation(double radians)
{
    MutableAffine a;
    const double c = std::cos(radians), s = std::sin(radians);
    a.m00 = c;
    a.m01 = -s;
    a.m10 = s;
    a.m11 = c;
    return a;
}

// The arguments run down the columns, as in CSS matrix(): a and b fill the first column, e and f
// are the translation.
MutableAffine MutableAffine::cssTransform(double a, double b, double c, double d, double e, double f)
{
    MutableAffine m;
    m.m00 = a;
    m.m10 = b;
    m.m01 = c;
    m.m11 = d;
    m.m02 = e;
    m.m12 = f;
    return m;
}

void MutableAffine::set(int row, int column, double value)
{
    checkIndex(row, column);
    double* rows[2][3] = {{&m00, &m01, &m02}, {&m10, &m11, &m12}};
    if (row == 2) {
        if (value != (column == 2 ? 1 : 0))
            throw std::invalid_argument("The last row of an affine is fixed");
        return;
    }
    *rows[row][column] = value;
}

// All six results are computed before any is stored, so `o` may be this very object. With
// translation(10, 0) times scale(2, 2), the point (1, 1) is first scaled to (2, 2) and then moved
// to (12, 2).
MutableAffine& MutableAffine::multiplyBy(const Affine& o)
{
    const double a00 = m00 * o.m00 + m01 * o.m10;
    const double a01 = m00 * o.m01 + m01 * o.m11;
    const double a02 = m00 * o.m02 + m01 * o.m12 + m02;
    const double a10 = m10 * o.m00 + m11 * o.m10;
    const double a11 = m10 * o.m01 + m11 * o.m11;
    const double a12 = m10 * o.m02 + m11 * o.m12 + m12;
    m00 = a00;
    m01 = a01;
    m02 = a02;
    m10 = a10;
    m11 = a11;
    m12 = a12;
    return *this;
}

