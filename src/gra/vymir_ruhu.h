#pragma once
// A hook for whoever measures drags (the frame benchmark): it hears when a drag template starts
// handling one pointer move and when it has rebuilt the scene for it. Start-up installs it when
// measuring; otherwise nothing is called.
#include <functional>

struct SposterihachRuhu {
    std::function<void()> pochatok;
    std::function<void()> kinec;
};

void setSposterihachRuhu(SposterihachRuhu sposterihach);

// Lives while a template handles one pointer move of a drag.
class RuhPidVymirom {
public:
    RuhPidVymirom();
    ~RuhPidVymirom();
    RuhPidVymirom(const RuhPidVymirom&) = delete;
    RuhPidVymirom& operator=(const RuhPidVymirom&) = delete;
};
