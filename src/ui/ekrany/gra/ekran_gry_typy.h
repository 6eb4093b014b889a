#pragma once
// The task screen's logic types as QML sees them: EkranGryLogika to create, the templates and
// the hint hand as values of its properties.
#include "gra/ekran_gry.h"
#include "zvuk/qml/suprovid_tekstu.h"

#include <QtQml/qqmlregistration.h>

struct EkranGryLogikaQml {
    Q_GADGET
    QML_FOREIGN(EkranGry)
    QML_NAMED_ELEMENT(EkranGryLogika)
};

struct ShablonQml {
    Q_GADGET
    QML_FOREIGN(Shablon)
    QML_ANONYMOUS
};

struct PykaQml {
    Q_GADGET
    QML_FOREIGN(Pyka)
    QML_ANONYMOUS
};

struct SuprovidTekstuQml {
    Q_GADGET
    QML_FOREIGN(Suprovid_tekstu)
    QML_NAMED_ELEMENT(Suprovid_tekstu)
};
