#pragma once
// Reading a narrated animation scene: an HTML text in which every animated object is an SVG
// sprite inside a positioned block, and a style sheet gives each object a duration and key frames.
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

// One key frame: the transform and opacity an object takes from `time` (a fraction 0..1 of the
// animation) on.
struct KlyuchovyiKadr {
    QMatrix4x4 matrix;
    double opacity = 1;
    double time = 0;
};

// A block's sprite: everything the block says besides the key frames.
struct Sprait {
    QString svg;          // one SVG document; nested SVG elements became groups
    QPointF origin;       // the block's "transform-origin", in percent
    QMatrix4x4 baseMatrix;
    QRectF viewRect;      // the sprite's viewBox; (1, 1, 1, 1) when its XML could not be read
};

struct OpysObjekta {
    QString name;  // "ch…"
    Sprait sprait;
    QList<KlyuchovyiKadr> kadry;
    double duration = 0;  // seconds
};

struct RozbirAnimacii {
    QList<OpysObjekta> objekty;  // in the order of the blocks
    QString pomylka;                // why the text could not be read; empty on success
};

// "a,b,c,d,e,f" as the matrix with rows (a, −b, 0, e), (−c, d, 0, f), (0, 0, 1, 0), (0, 0, 0, 1).
// None unless the text is six numbers.
std::optional<QMatrix4x4> daiMatrix4(const QString& text);

// Cuts one block (from "transform-origin:" to its closing "</div></div>") into its sprite. None
// when the origin is not made of numbers.
std::optional<Sprait> spraitZBloku(const QString& block);

// The key frames of the style rule whose animation name is "el_id_label_all" + name, starting at
// `from` (the position of that name). None when a percentage or a matrix is not made of numbers.
std::optional<QList<KlyuchovyiKadr>> z4ytatyKadry(const QString& text, qsizetype from);

// The whole scene: every object with its sprite, duration and key frames.
RozbirAnimacii rozibratyAnimaciyu(const QString& text);
