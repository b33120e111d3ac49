/*
 * Gives the shared story integers their single definition, as plain globals.
 */
#include "app/GameState.h"

int32_t Level_Index = 0;
int32_t Food_Index = 0;
int32_t Draw_Index = 0;
int32_t Scroll_Index_Level = 0;
