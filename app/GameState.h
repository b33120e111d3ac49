#pragma once

#include <cstdint>

// The story state that scenes hand on to each other. Zero when the program
// loads; GameApplication sets the launch values. Never stored.
extern int32_t Level_Index;         // dish of the food maker: 1 burger .. 5 omelette
extern int32_t Food_Index;          // dish the baby is fed: 1 soup .. 5 toast, 100 burger
extern int32_t Draw_Index;          // page of the colouring book
extern int32_t Scroll_Index_Level;  // where the level list scrolls back to
