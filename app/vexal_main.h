#pragma once
// The whole program: single-instance check, application object, start-up and the event loop.

int RunVexal(int argc, char** argv);
