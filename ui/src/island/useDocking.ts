// Where the island sits: docked at the top centre or on the taskbar until the user drags it away.
import type { TimerSet } from '../shared/timers'
import { dockTaskbar, dockTopCentre } from './docking'
import type { LogicalSize } from './views'

export interface DockingInputs {
  pinned: () => boolean
  /** The window's size as the host last reported it. */
  size: () => LogicalSize
  /** The island is to be seen: a hidden one is placed but stays unmapped. */
  shown: () => boolean
  /** Runs a placement once the window's resize animation has ended, holding the next ones. */
  placeAlone: (place: () => Promise<unknown>) => Promise<void>
}

/** Owns whether the island is docked; reads the placement setting, the size and the visibility. */
export function useDocking(inputs: DockingInputs, timers: TimerSet) {
  // A docked island docks again when the monitors change; a dragged one stays where it was put.
  let docked = true
  const wait = (ms: number) => timers.wait(ms)

  function dockTop() {
    docked = true
    return inputs.placeAlone(() => dockTopCentre(wait, inputs.size, inputs.shown))
  }

  /** Docks where the placement setting says: on the taskbar while pinned, else the top centre. */
  function dock() {
    if (!inputs.pinned()) return dockTop()
    docked = true
    return inputs.placeAlone(() => dockTaskbar(wait, inputs.size, inputs.shown))
  }

  return {
    dock,
    dockTop,
    /** "monitors-changed": the host already keeps a dragged island wholly on a monitor. */
    onMonitorsChanged() {
      if (docked) void dock()
    },
    /** A drag starts: the island is no longer where it docked. */
    undock() {
      docked = false
    },
  }
}
