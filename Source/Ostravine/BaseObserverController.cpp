/*
 * Registers the controller class under the Ostravine script package, so the editor and scripts can
 * read and write its leader pointer.
 */
#include "Source/Ostravine/BaseObserverController.h"

#include "Source/Ostravine/BasePlayer.h"

IMPLEMENT_CLASS(ABaseObserverController, TEXT("/Script/Ostravine"))

void ABaseObserverController::RegisterReflection(FClassRegistrar& R)
{
    R.Property("PlayerLeader", &ABaseObserverController::PlayerLeader, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}
