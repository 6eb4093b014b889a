#pragma once
// The task screen's logic types as QML sees them: EkranGryLogika to create, the templates and
// the hint hand as values of its properties.
#include "gra/ekran_gry.h"
#include "zvuk/qml/suprovid_tekstu.h"

#include <QtQml/qqmlregistration.h>

// The task screen's logic as the application runs it: records go to the device's history and
// improved marks to the service through the catalogue repository.
class EkranGryLogika : public EkranGry {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit EkranGryLogika(QObject* parent = nullptr);
};

struct EkranGryQml {
    Q_GADGET
    QML_FOREIGN(EkranGry)
    QML_ANONYMOUS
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
