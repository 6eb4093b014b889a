#pragma once
// The five shared images of the catalogue, topics and task screens (house icons for homework
// pending, done and none; filled and empty star), loaded once at start-up and kept for the run.
#include "svg/qml/scalable_image_widget.h"

class SpilniZobrazhennya : public QObject {
    Q_OBJECT
    Q_PROPERTY(ScalableImageRef domik READ domik CONSTANT)
    Q_PROPERTY(ScalableImageRef domikGreen READ domikGreen CONSTANT)
    Q_PROPERTY(ScalableImageRef domikPusto READ domikPusto CONSTANT)
    Q_PROPERTY(ScalableImageRef zirka READ zirka CONSTANT)
    Q_PROPERTY(ScalableImageRef zirka0 READ zirka0 CONSTANT)
public:
    ScalableImageRef domik() const { return images[0]; }
    ScalableImageRef domikGreen() const { return images[1]; }
    ScalableImageRef domikPusto() const { return images[2]; }
    ScalableImageRef zirka() const { return images[3]; }
    ScalableImageRef zirka0() const { return images[4]; }

private:
    friend void z4ytatySpilniZobrazhennya();
    ScalableImagePtr images[5];
};

// Step 5 of start-up: loads "assets/domik.svg", "assets/domikGreen.svg", "assets/domikPusto.svg",
// "assets/igry/res/zirka.svg" and "assets/igry/res/zirka0.svg" from the resources, one after
// another (an asset that fails to load is logged and stays a blank image), and registers them for
// QML as the singleton SpilniZobrazhennya of "Brinzola.Svg".
void z4ytatySpilniZobrazhennya();
SpilniZobrazhennya& spilniZobrazhennya();
