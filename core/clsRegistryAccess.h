// The one accessor of the settings store.
#pragma once

class clsRegistryAccess {};
