/*
 * Registers the game mode class and adds no reflected members.
 */
#include "Source/Ostravine/OstravineGameMode.h"

IMPLEMENT_CLASS(AOstravineGameMode, TEXT("/Script/Ostravine"))

void AOstravineGameMode::RegisterReflection(FClassRegistrar& R) {}
