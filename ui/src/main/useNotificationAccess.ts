// Whether the system refuses the island other programs' notifications, as the host last said:
// the island settings say so beside the notification switch instead of leaving the island
// silently empty.
import { computed, ref } from 'vue'
import { commands } from '../host'
import type { NotificationAccess } from '../host/commands'

const ANSWERS: readonly NotificationAccess[] = ['unknown', 'allowed', 'refused']

export function useNotificationAccess() {
  const access = ref<NotificationAccess>('unknown')
  let asking = 0
  /** Asks the host again (the user may change the system's switch at any time). */
  async function refresh() {
    const ask = ++asking
    try {
      const answer = await commands.getNotificationAccess()
      // Only the latest ask counts; an answer this page does not know changes nothing.
      if (ask === asking && ANSWERS.includes(answer)) access.value = answer
    } catch (e) {
      console.error('获取通知权限失败:', e)
    }
  }
  return { refused: computed(() => access.value === 'refused'), refresh }
}
