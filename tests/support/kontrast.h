#pragma once
// How readable the texts and icons of a window are, worked out from its items rather than from
// its pixels: a text's colour and what lies under it come from the colours, places, opacities
// and clips of the items drawn before it (the window's colour first, then every rectangle under
// the text, blended by its colour's alpha times the opacities of it and of its ancestors), and
// their contrast ratio is the one WCAG 2 defines from relative luminance.
//
// Needed: 4.5 for text, 3 for large text (24 px, or 18.66 px bold) and for an icon glyph (the
// "Material Icons" font). Left out, as nothing can be judged there or nothing needs to be:
//  - texts on a picture (an image, a painted item, a shader, a gradient): no colour to compare
//    with;
//  - texts of a disabled control (WCAG leaves inactive controls out);
//  - texts hidden under an opaque rectangle or a picture drawn later, or behind a modal dialog's
//    dim layer;
//  - invisible, fully transparent and clipped-away texts.
#include <QColor>
#include <QList>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

namespace kontrast {

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double vidnoshennya(const QColor& a, const QColor& b);

struct Tekst {
    QString tekst;          // what it says
    QString opys;           // the item: type, objectName and named ancestors
    QColor kolir;           // the text's colour as drawn, blended over what lies under it
    QColor fon;             // what lies under it, at the sample where the contrast is lowest
    double vidnoshennya;    // the lowest contrast over its samples
    double treba;           // what it needs: 4.5, or 3 for large text and icons
};

// Every text of the window that can be judged.
QList<Tekst> teksty(QQuickWindow* window);

// The texts under what they need, each as one line: the text, the item, both colours and the
// ratio.
QStringList slabki(QQuickWindow* window);

}  // namespace kontrast
