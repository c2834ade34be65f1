// The "go" command and the best-move reply.
#pragma once

#include "board/board.h"

void HandleGo(Position* pos, const char* text);
