import { shell } from '../host'
import type { LogicalSize } from './views'
import { physicalSize, taskbarPosition, topCentrePosition } from './placement'

const ratio = () => window.devicePixelRatio || 1

/** Both dockings wait this long before they place the window. */
export const DOCK_DELAY_MS = 150

/**
 * Top centre of the docking monitor. The window is then shown, also after a failure, while the
 * island is to be seen (`shown`); a hidden island is only placed, never mapped as an invisible
 * window that takes the clicks.
 */
export async function dockTopCentre(
  wait: (ms: number) => Promise<void>,
  size: () => LogicalSize,
  shown: () => boolean,
) {
  try {
    await wait(DOCK_DELAY_MS)
    const monitor = await shell.dockingMonitor()
    if (monitor) {
      const s = ratio()
      const { width, height } = size()
      const phys = physicalSize(width, height, s)
      await shell.setSize(phys.width, phys.height)
      const inner = await shell.innerSize()
      const pos = topCentrePosition(monitor, inner.width, s)
      await shell.setPosition(pos.x, pos.y)
    }
  } catch (e) {
    console.error('调整窗口位置失败:', e)
  }
  if (!shown()) return
  try {
    await shell.showWindow()
  } catch (e) {
    console.error('显示窗口失败:', e)
  }
}

/** Bottom left of the docking monitor, on a taskbar at the bottom; shown as dockTopCentre. */
export async function dockTaskbar(
  wait: (ms: number) => Promise<void>,
  size: () => LogicalSize,
  shown: () => boolean,
) {
  try {
    await wait(DOCK_DELAY_MS)
    const monitor = await shell.dockingMonitor()
    if (!monitor) return
    const s = ratio()
    const { width, height } = size()
    const phys = physicalSize(width, height, s)
    await shell.setSize(phys.width, phys.height)
    const pos = taskbarPosition(monitor, height, s)
    if (!shown()) return await shell.setPosition(pos.x, pos.y)
    await shell.hideWindow()
    await shell.setPosition(pos.x, pos.y)
    await shell.showWindow()
  } catch (e) {
    console.error('停靠左下角失败:', e)
  }
}
