/*
 * Passes the object's picture to the image widget; a null object passes null.
 */
#include "obraz_objekta.h"

void ObrazObjekta::setObjekt(ObjectAnimacii* objekt) {
    if (objekt_ == objekt) return;
    objekt_ = objekt;
    setImage(ScalableImageRef(objekt ? objekt->picture() : nullptr));
    emit objektChanged();
}
